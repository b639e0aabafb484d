// A spin field for a whole-number setting of a component: the range is the one its
// description gives, so a panel never writes a limit of its own.
#pragma once

#include "contracts/ComponentSettings.h"
#include "widgets/QtPanelKit.h"

namespace zavuv::kit {

inline QSpinBox* Spin(QWidget* parent, const char* name, int value, const Setting& setting) {
  return Spin(parent, name, value, static_cast<int>(setting.Min), static_cast<int>(setting.Max));
}

}  // namespace zavuv::kit
