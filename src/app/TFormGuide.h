// The players' guide in a window of its own: the Markdown pages shipped beside the
// program, with their pictures and the links between them, back, forward and the
// contents page. Links that leave the guide open in the desktop's browser.
#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

class QPushButton;
class QTextBrowser;

namespace zavuv {

class TFormGuide : public QDialog {
 public:
  explicit TFormGuide(QWidget* parent = nullptr);

  // The folder of the guide's pages: beside the build tree's programs
  // (build/guide/zh-TW) or where the package installs it
  // (/usr/share/zavuv/guide/zh-TW); empty when neither holds index.md.
  static QString GuideFolder();

  // Shows the contents page of the guide in `folder`.
  void ShowIndex(const QString& folder);

  // The page, and "上一頁", "下一頁", "目錄" above it.
  QTextBrowser* Browser = nullptr;
  QPushButton *BtnBack = nullptr, *BtnForward = nullptr, *BtnHome = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;   // the page's width

 private:
  // A page of the guide in the viewer; anything else in the desktop's viewer.
  void FollowLink(const QUrl& url);
  void FitPictures(const QUrl& page);
};

}  // namespace zavuv
