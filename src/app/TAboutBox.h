// The about box: program icon, product name, version, a notice, three links and the
// button that opens the players' guide.
#pragma once

#include <QDialog>
#include <QPixmap>

namespace zavuv {

// The program icon: a banker ring and a player ring on squared paper.
QPixmap ProgramIcon(int size);

class TFormGuide;

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  // "說明": closes the box and shows the guide's contents page in its viewer (made
  // at the first use, a window beside the main window).
  void ShowGuide();
  TFormGuide* Guide = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;   // centred on the screen
};

}  // namespace zavuv
