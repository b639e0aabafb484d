// A form for any component's settings, made from its description: a spin box with
// the setting's range for a whole number, a tick box for a flag, a list of the words
// for a choice and a line for a text, each under its caption and named "Setting_" +
// the key. An edit goes to the component through SetSetting at once; a value the
// component refuses is shown as it stands again. Tables are left to the component's
// own panel. For components that bring no panel of their own, such as those whose
// settings are declared at run time.
#pragma once

#include <QWidget>

#include "contracts/ComponentSettings.h"

namespace zavuv {

class QtSettingsForm : public QWidget {
 public:
  QtSettingsForm(ComponentSettings& component, QWidget* parent = nullptr);

  // Shows the component's values again (after it changed them itself).
  void LoadSettings();

 private:
  ComponentSettings& component_;
};

}  // namespace zavuv
