/*
 * A preview dialog for a PageModel. It shows one page at a time, as a read-only monospace memo for
 * text models or as a rendered bitmap in a scroll area for graphic models. The constructor builds
 * the commands, labels and both views, then calls retranslate and refresh. refresh is where the
 * page is redrawn and the enabled states are derived from shown_, zoom_, stretch_, fitWidth_ and
 * memoPoints_; the navigation and zoom methods change that state and then call it. The print
 * commands set or keep the range in from_ and to_ and pass through printRange, while relayout
 * re-renders the report with new settings.
 */
#include "reports/print/ui/TFPRN.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "reports/print/PrintJob.h"
#include "reports/print/ui/PageRenderer.h"
#include "storage/ui/HelpTopic.h"
#include "storage/ui/UiText.h"
#include "storage/ui/WindowPlace.h"

namespace srw::ui {

TFPRN::TFPRN(PageModel model, PrintSettings settings, Report report, const FontMetricsSource& metrics,
             QWidget* parent)
    : QDialog(parent), model_(std::move(model)), settings_(std::move(settings)), report_(std::move(report)),
      metrics_(metrics) {
    setObjectName("TFPRN");
    auto* menuBar = new QMenuBar(this);
    // The menu starts without a title. retranslate finds it by the object name "printMenu" and
    // sets the title there.
    auto* menu = menuBar->addMenu(QString());
    menu->setObjectName("printMenu");
    auto* tools = new QToolBar(this);
    tools->setObjectName("Panel1");

    // Commands with a slot are connected inside addCommand. The print commands pass nullptr and
    // are connected to lambdas that drop the bool result of the print methods.
    menshe_ = addCommand("Menshe", QKeySequence(Qt::CTRL | Qt::Key_Minus), &TFPRN::zoomOut);
    bolshe_ = addCommand("Bolshe", QKeySequence(Qt::CTRL | Qt::Key_Equal), &TFPRN::zoomIn);
    prev_ = addCommand("prev", QKeySequence(Qt::Key_PageUp), &TFPRN::prevPage);
    next_ = addCommand("Next", QKeySequence(Qt::Key_PageDown), &TFPRN::nextPage);
    printCurrent_ = addCommand("SpeedButton1", QKeySequence(Qt::CTRL | Qt::Key_P), nullptr);
    connect(printCurrent_, &QAction::triggered, this, [this] { printCurrentPage(); });
    printAll_ = addCommand("SpeedButton2", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), nullptr);
    connect(printAll_, &QAction::triggered, this, [this] { printAllPages(); });
    printInterval_ = addCommand("PrInterval", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P), nullptr);
    connect(printInterval_, &QAction::triggered, this, [this] { printInterval(); });
    printerSetup_ = addCommand("PrSetup", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &TFPRN::printerSetup);
    opt_ = addCommand("Opt", QKeySequence(Qt::CTRL | Qt::Key_O), &TFPRN::editSettings);
    // Stays disabled until setSettingsHandler supplies a non-empty handler.
    opt_->setEnabled(false);
    savePdf_ = addCommand("SavePdf", QKeySequence(Qt::CTRL | Qt::Key_S), nullptr);
    connect(savePdf_, &QAction::triggered, this, [this] { saveAsPdf(); });
    stretchAction_ = addCommand("Stretch", QKeySequence(Qt::CTRL | Qt::Key_0), &TFPRN::toggleStretch);
    stretchAction_->setCheckable(true);
    fitWidthAction_ = addCommand("FitWidth", QKeySequence(Qt::CTRL | Qt::Key_9), &TFPRN::fitWidth);
    fitWidthAction_->setCheckable(true);
    close_ = addCommand("closePreview", QKeySequence(Qt::CTRL | Qt::Key_W), nullptr);
    connect(close_, &QAction::triggered, this, &QDialog::accept);

    pageCaption_ = new QLabel(this);
    ofCaption_ = new QLabel(this);
    lpg_ = new QLabel(this);
    lpg_->setObjectName("LPg");
    lpages_ = new QLabel(this);
    lpages_->setObjectName("LPages");
    fromCaption_ = new QLabel(this);
    toCaption_ = new QLabel(this);
    pfrom_ = new QLineEdit(this);
    pfrom_->setObjectName("PFrom");
    pto_ = new QLineEdit(this);
    pto_->setObjectName("PTo");
    for (QLineEdit* e : {pfrom_, pto_}) e->setMaximumWidth(60);
    fromCaption_->setBuddy(pfrom_);
    toCaption_->setBuddy(pto_);
    message_ = new QLabel(this);
    message_->setObjectName("message");
    // Plain text, so a report title or a message containing "<" is never read as rich text.
    for (QLabel* l : {pageCaption_, ofCaption_, lpg_, lpages_, fromCaption_, toCaption_, message_})
        l->setTextFormat(Qt::PlainText);

    for (QAction* a : {menshe_, bolshe_, fitWidthAction_}) tools->addAction(a);
    tools->addSeparator();
    tools->addAction(prev_);
    tools->addWidget(pageCaption_);
    tools->addWidget(lpg_);
    tools->addWidget(ofCaption_);
    tools->addWidget(lpages_);
    tools->addAction(next_);
    tools->addSeparator();
    for (QAction* a : {printCurrent_, printAll_}) tools->addAction(a);
    tools->addSeparator();
    tools->addAction(printInterval_);
    tools->addWidget(fromCaption_);
    tools->addWidget(pfrom_);
    tools->addWidget(toCaption_);
    tools->addWidget(pto_);
    tools->addSeparator();
    for (QAction* a : {printerSetup_, opt_, savePdf_}) tools->addAction(a);
    // The menu holds all 13 commands, including Stretch and closePreview, which are not on the
    // tool bar.
    for (QAction* a : {menshe_, bolshe_, prev_, next_, printCurrent_, printAll_, printInterval_, printerSetup_, opt_,
                       fitWidthAction_, stretchAction_, savePdf_, close_})
        menu->addAction(a);

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName("Memo");
    memo_->setReadOnly(true);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sb_ = new QScrollArea(this);
    sb_->setObjectName("SB");
    img_ = new QLabel;
    img_->setObjectName("Img");
    img_->setTextFormat(Qt::PlainText);
    // The filter catches a double-click on the page image and toggles stretch.
    img_->installEventFilter(this);
    sb_->setWidget(img_);
    // The label keeps the bitmap's own size, so the scroll area shows scroll bars instead of
    // shrinking the page.
    sb_->setWidgetResizable(false);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(tools);
    layout->addWidget(message_);
    layout->addWidget(memo_, 1);
    layout->addWidget(sb_, 1);
    SetHelpTopic(this, "preview");

    // The range fields start as the whole model.
    pfrom_->setText("1");
    pto_->setText(QString::number(model_.PageCount()));
    retranslate();
    // refresh runs before the window size is worked out, because the width uses the size of the
    // rendered bitmap in img_.
    refresh();
    // Opens as wide as the page (or the tool bar) and as tall as the
    // screen allows, unless a place was remembered (docs/ui.md).
    const int width = std::max(img_->width() + sb_->verticalScrollBar()->sizeHint().width() + 40,
                               tools->sizeHint().width() + 20);
    PlaceWindow(this, QSize(width, img_->height() + tools->sizeHint().height() + menuBar->sizeHint().height() + 60));
}

TFPRN::~TFPRN() = default;

QAction* TFPRN::addCommand(const char* name, const QKeySequence& key, void (TFPRN::*slot)()) {
    auto* a = new QAction(this);
    a->setObjectName(name);
    a->setShortcut(key);
    // The shortcut works wherever the focus is in the dialog, including in the range fields.
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
    if (slot) connect(a, &QAction::triggered, this, slot);
    return a;
}

void TFPRN::changeEvent(QEvent* event) {
    // A language switch at run time relabels every command and caption.
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

void TFPRN::retranslate() {
    setWindowTitle(T("Друк: ", "Печать: ") + '"' + QString::fromStdString(model_.title) + '"');
    if (auto* menu = findChild<QMenu*>("printMenu")) menu->setTitle(T("&Друк", "&Печать"));
    struct Label {
        QAction* action;
        const char* icon;
        const char* uk;
        const char* ru;
    };
    const Label labels[] = {
        {menshe_, "-", "зменшити", "уменьшить"},
        {bolshe_, "+", "збільшити", "увеличить"},
        {prev_, "<", "попередня сторінка", "предыдущая страница"},
        {next_, ">", "наступна сторінка", "следующая страница"},
        {printCurrent_, nullptr, "друк поточної сторінки", "печать текущей страницы"},
        {printAll_, nullptr, "друк усіх сторінок", "печать всех страниц"},
        {printInterval_, nullptr, "друк інтервалу сторінок", "печать интервала страниц"},
        {printerSetup_, nullptr, "настройка принтеру", "свойства и выбор принтера"},
        {opt_, nullptr, "настройки друку", "настройки печати"},
        {savePdf_, nullptr, "зберегти як PDF", "сохранить как PDF"},
        {stretchAction_, nullptr, "за розміром вікна", "по размеру окна"},
        {fitWidthAction_, nullptr, "по ширині вікна", "по ширине окна"},
        {close_, nullptr, "закрити", "закрыть"},
    };
    for (const Label& l : labels) {
        l.action->setText(T(l.uk, l.ru));
        l.action->setToolTip(T(l.uk, l.ru));
        if (l.icon) l.action->setIconText(QString::fromUtf8(l.icon));
    }
    printInterval_->setIconText(T("друк", "печать"));
    printCurrent_->setIconText(T("сторінку", "страницу"));
    printAll_->setIconText(T("усі", "все"));
    printerSetup_->setIconText(T("принтер", "принтер"));
    opt_->setIconText(T("настройки", "настройки"));
    savePdf_->setIconText(QStringLiteral("PDF"));
    fitWidthAction_->setIconText(T("по ширині", "по ширине"));
    pageCaption_->setText(T("сторінка", "страница"));
    ofCaption_->setText(T("з", "из"));
    fromCaption_->setText(T("з", "с"));
    toCaption_->setText(T("по", "по"));
}

void TFPRN::setSettingsHandler(std::function<bool(PrintSettings&)> handler) {
    settingsHandler_ = std::move(handler);
    // An empty handler disables the command again.
    opt_->setEnabled(static_cast<bool>(settingsHandler_));
}

void TFPRN::refresh() {
    const int count = model_.PageCount();
    // Keeps shown_ within 1..count. A model of zero pages still gives 1, and next_ then stays
    // disabled.
    shown_ = std::clamp(shown_, 1, std::max(1, count));
    lpg_->setText(QString::number(shown_));
    lpages_->setText(QString::number(count));
    prev_->setEnabled(shown_ > 1);
    next_->setEnabled(shown_ < count);
    memo_->setVisible(!model_.graphic);
    sb_->setVisible(model_.graphic);
    stretchAction_->setEnabled(model_.graphic);
    fitWidthAction_->setEnabled(model_.graphic);
    if (!model_.graphic) {
        // The memo font steps by 2 between 6 and 10 points, the same limits zoomIn and zoomOut
        // apply.
        bolshe_->setEnabled(memoPoints_ < 10);
        menshe_->setEnabled(memoPoints_ > 6);
        QFont font(QString::fromStdString(model_.screenFont));
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
        font.setPointSize(memoPoints_);
        memo_->setFont(font);
        // CR LF line ends are turned into LF before the page text goes into the memo.
        memo_->setPlainText(QString::fromStdString(model_.PageAt(shown_).text).replace(QStringLiteral("\r\n"), "\n"));
        return;
    }
    // The page bitmap is 1000 x 1400 at 1:1 (turned for landscape).
    const bool wide = model_.sheetWidthMm > model_.sheetHeightMm;
    // At factor 1 the bitmap is 1000 x 1400 px, or 1400 x 1000 px for a landscape sheet.
    const QSizeF full(wide ? 1400 : 1000, wide ? 1000 : 1400);
    double factor = zoom_;
    if (stretch_) {
        const QSize room = sb_->viewport()->size();
        // The factor fits the whole page into the viewport, with 0.05 as the lower limit. A 700 x
        // 700 viewport gives min(0.7, 0.5) = 0.5.
        factor = std::max(0.05, std::min(room.width() / full.width(), room.height() / full.height()));
    } else if (fitWidth_) {
        // The room beside a vertical scroll bar, which a page as wide as
        // the window almost always needs: no horizontal one then.
        const int room = sb_->width() - 2 * sb_->frameWidth() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        factor = std::clamp(room / full.width(), 0.05, 1.0);
        zoom_ = factor;
    }
    stretchAction_->setChecked(stretch_);
    fitWidthAction_->setChecked(fitWidth_ && !stretch_);
    bolshe_->setEnabled(!stretch_ && factor < 1.0);
    // Shrinking is offered while the bitmap is at least 101 px wide, the same test zoomOut
    // applies.
    menshe_->setEnabled(!stretch_ && 1000.0 * factor >= 101.0);
    // Sizes are truncated: at factor 0.5 the bitmap is 500 x 700.
    const QSize size(static_cast<int>(full.width() * factor), static_cast<int>(full.height() * factor));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        PageRenderer(model_).Render(painter, shown_, QRectF(0, 0, size.width(), size.height()));
    }
    img_->setPixmap(QPixmap::fromImage(image));
    // The label is resized by hand because the scroll area does not resize its widget.
    img_->resize(size);
}

void TFPRN::showPage(int page) {
    shown_ = page;
    refresh();
}

void TFPRN::nextPage() {
    if (shown_ < model_.PageCount()) showPage(shown_ + 1);
}

void TFPRN::prevPage() {
    if (shown_ > 1) showPage(shown_ - 1);
}

void TFPRN::zoomIn() {
    if (!model_.graphic) {
        memoPoints_ = std::min(10, memoPoints_ + 2);
    } else {
        // Growing stops at 1:1, never stretching the page beyond it.
        fitWidth_ = false;
        // Growth is by 1.424 and capped at 1.0: from 0.712, the next step would give about 1.014,
        // so it stops at 1.0.
        zoom_ = std::min(1.0, zoom_ * 1.424);
    }
    refresh();
}

void TFPRN::zoomOut() {
    if (!model_.graphic) {
        memoPoints_ = std::max(6, memoPoints_ - 2);
    } else if (1000.0 * zoom_ >= 101.0) {
        fitWidth_ = false;
        zoom_ /= 1.4;
    }
    refresh();
}

void TFPRN::toggleStretch() {
    stretch_ = !stretch_;
    if (!stretch_) {  // switching it off shows the page at 1:1
        zoom_ = 1.0;
        fitWidth_ = false;
    }
    refresh();
}

void TFPRN::fitWidth() {
    stretch_ = false;
    fitWidth_ = true;
    refresh();
}

void TFPRN::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Only the fitted modes depend on the window size, so only they are redrawn on a resize.
    if (model_.graphic && (fitWidth_ || stretch_)) refresh();
}

void TFPRN::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Redrawn on show, since the viewport and scroll area sizes used by the fitted modes are known
    // only then.
    refresh();
}

bool TFPRN::eventFilter(QObject* watched, QEvent* event) {
    if (watched == img_ && event->type() == QEvent::MouseButtonDblClick) {
        toggleStretch();
        // Returning true consumes the double-click so the label does not also handle it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFPRN::report(const QString& message) {
    message_->setText(message);
    // The message line is hidden while it is empty.
    message_->setVisible(!message.isEmpty());
}

bool TFPRN::printCurrentPage() {
    // The chosen page is kept in from_ and to_, which printRange reads.
    from_ = to_ = shown_;
    return printRange();
}

bool TFPRN::printAllPages() { return printRange(); }

bool TFPRN::printInterval() {
    bool okFrom = false, okTo = false;
    const int from = pfrom_->text().trimmed().toInt(&okFrom);
    const int to = pto_->text().trimmed().toInt(&okTo);
    // Input that is not a number, a start below 1, or an end before the start resets both fields
    // to the whole model. "5" and "3" are refused; "2" and "99" pass here and are clamped in
    // printRange.
    if (!okFrom || !okTo || from < 1 || to < from) {
        pfrom_->setText("1");
        pto_->setText(QString::number(model_.PageCount()));
        report(T("Невірний інтервал сторінок: вкажіть два номери, перший не більший за другий.",
                 "Неверный интервал страниц: укажите два номера, первый не больше второго."));
        return false;
    }
    from_ = from;
    to_ = to;
    return printRange();
}

bool TFPRN::printRange() {
    // With 10 pages, from_ = 2 and to_ = 99 print pages 2..10. A start beyond the last page leaves
    // from > to and shows the message below.
    const int from = std::max(1, from_);
    const int to = std::min(to_, model_.PageCount());
    if (from > to) {
        report(T("У інтервалі немає сторінок.", "В интервале нет страниц."));
        return false;
    }
    // Clears any earlier message before printing.
    report({});
    // A range sink, when set, takes the whole range, and neither printer path runs.
    if (rangeSink_) return rangeSink_(from, to);
    // File dialogs may move the working folder; data paths are relative to it.
    const QString folder = QDir::currentPath();
    const bool ok = settings_.IsGraphic() ? printGraphic(from, to) : printText(from, to);
    QDir::setCurrent(folder);
    return ok;
}

void TFPRN::relayout(const PrintSettings& settings) {
    settings_ = settings;
    if (report_) {
        const std::string title = model_.title;
        // The report is rendered again only when a routine is held. Otherwise the old model stays
        // and only the settings change. The title is kept in both cases.
        model_ = Render(title, report_, settings_, metrics_);
    }
    // Returns to page 1 and resets the range to the whole model, since the page count may have
    // changed.
    shown_ = 1;
    pfrom_->setText("1");
    pto_->setText(QString::number(model_.PageCount()));
    refresh();
}

void TFPRN::editSettings() {
    if (!settingsHandler_) return;
    PrintSettings edited = settings_;
    // The handler edits a copy, so the current settings change only when it returns true.
    if (settingsHandler_(edited)) relayout(edited);
}

} // namespace srw::ui
