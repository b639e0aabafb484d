#include "app/TFormGuide.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPushButton>
#include <QEvent>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "widgets/QtMessages.h"
#include "widgets/QtPanelKit.h"

namespace zavuv {

using namespace kit;

TFormGuide::TFormGuide(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormGuide"));
  setWindowTitle(QStringLiteral("zavuv 說明"));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  resize(1000, 720);
  Browser = Named(new QTextBrowser(this), "Browser");
  // Links are followed here: pages of the guide in the viewer, the rest outside.
  Browser->setOpenLinks(false);
  BtnBack = Named(new QPushButton(QStringLiteral("上一頁"), this), "BtnBack");
  BtnForward = Named(new QPushButton(QStringLiteral("下一頁"), this), "BtnForward");
  BtnHome = Named(new QPushButton(QStringLiteral("目錄"), this), "BtnHome");
  BtnBack->setEnabled(false);
  BtnForward->setEnabled(false);
  connect(BtnBack, &QPushButton::clicked, Browser, &QTextBrowser::backward);
  connect(BtnForward, &QPushButton::clicked, Browser, &QTextBrowser::forward);
  connect(BtnHome, &QPushButton::clicked, Browser, &QTextBrowser::home);
  connect(Browser, &QTextBrowser::backwardAvailable, BtnBack, &QPushButton::setEnabled);
  connect(Browser, &QTextBrowser::forwardAvailable, BtnForward, &QPushButton::setEnabled);
  connect(Browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { FollowLink(url); });
  // (The page's address comes with the signal: the first page's is not yet its source.)
  Browser->viewport()->installEventFilter(this);
  connect(Browser, &QTextBrowser::sourceChanged, this, [this](const QUrl& page) { FitPictures(page); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BtnBack);
  buttons->addWidget(BtnForward);
  buttons->addWidget(BtnHome);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addLayout(buttons);
  layout->addWidget(Browser, 1);
}

QString TFormGuide::GuideFolder() {
  const QString programs = QCoreApplication::applicationDirPath();
  for (const QString& folder : {programs + QStringLiteral("/../guide/zh-TW"),
                                programs + QStringLiteral("/../share/zavuv/guide/zh-TW")}) {
    if (QFileInfo::exists(folder + QStringLiteral("/index.md"))) return QDir::cleanPath(folder);
  }
  return QString();
}

void TFormGuide::ShowIndex(const QString& folder) {
  const QUrl index = QUrl::fromLocalFile(QDir(folder).absoluteFilePath(QStringLiteral("index.md")));
  Browser->clearHistory();
  Browser->setSource(index, QTextDocument::MarkdownResource);
}

void TFormGuide::FollowLink(const QUrl& url) {
  const QUrl target = Browser->source().resolved(url);
  if (!target.isLocalFile()) {
    OpenUrl(target);
    return;
  }
  if (!QFileInfo::exists(target.toLocalFile())) {
    ShowMessage(this, QStringLiteral("找不到說明頁: ") + QDir::toNativeSeparators(target.toLocalFile()));
    return;
  }
  if (target.path().endsWith(QStringLiteral(".md"), Qt::CaseInsensitive))
    Browser->setSource(target, QTextDocument::MarkdownResource);
  else
    OpenUrl(target);   // a picture or a file beside the pages: the desktop opens it
}

// Pictures wider than the page are shown at the page's width, keeping their shape;
// the others at their own size. Done again whenever the page changes its width.
void TFormGuide::FitPictures(const QUrl& page) {
  const int widest = std::max(300, Browser->viewport()->width() - 2 * static_cast<int>(Browser->document()->documentMargin()) - 16);
  QTextDocument* document = Browser->document();
  struct Picture {
    int position, length;
    QTextImageFormat format;
  };
  std::vector<Picture> pictures;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (fragment.isValid() && fragment.charFormat().isImageFormat())
        pictures.push_back({fragment.position(), fragment.length(), fragment.charFormat().toImageFormat()});
    }
  }
  for (auto& [position, length, picture] : pictures) {
    const QUrl file = page.resolved(QUrl(picture.name()));
    const QSize size = QImageReader(file.toLocalFile()).size();
    if (!size.isValid()) continue;
    const int width = std::min(size.width(), widest);
    if (picture.width() == width) continue;
    picture.setWidth(width);
    picture.setHeight(static_cast<double>(size.height()) * width / size.width());
    QTextCursor cursor(document);
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    cursor.setCharFormat(picture);
  }
}

bool TFormGuide::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Browser->viewport() && event->type() == QEvent::Resize && !Browser->source().isEmpty())
    FitPictures(Browser->source());
  return QDialog::eventFilter(watched, event);
}

}  // namespace zavuv
