/*
 * A dialog that edits a ColumnFilter through one grid row per filter line: a label, a tick box, a
 * first input and, for range lines, a second input, with lines_ indexed like the filter's lines.
 * Ticking goes into the filter at once and shows the line's inputs, but typed texts reach the
 * filter only when accept copies them in before Apply. After that, showFilterState reads the
 * filter back into the widgets. SetCondition loads a kept condition and notes whether it ticked
 * anything, which keeps OK usable for clearing it. Row matching after OK goes straight to filter_.
 */
#include "documents/ui/TFFltr.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "storage/ui/UiText.h"

namespace srw::ui {

namespace {
// These are fixed input widths: a plain line gets one wide input and a range line two narrow ones.
// kRowPitch is the minimum height of each grid row.
constexpr int kTextWidth = 164;
constexpr int kRangeWidth = 80;
constexpr int kRowPitch = 20;
} // namespace

TFFltr::TFFltr(QWidget* parent, NumberFormat format) : QDialog(parent), filter_(format) {
    setObjectName(QStringLiteral("TFFltr"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    instruction_ = new QLabel(this);
    instruction_->setWordWrap(true);

    // The lines sit in a scroll area, so a long column list scrolls instead of growing the dialog.
    // Stretching the empty column 4 keeps columns 0 to 3 at their natural widths.
    auto* body = new QWidget;
    grid_ = new QGridLayout(body);
    grid_->setVerticalSpacing(2);
    grid_->setColumnStretch(4, 1);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Enter anywhere presses OK through the default button.
    buttons_->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons_, &QDialogButtonBox::accepted, this, &TFFltr::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &TFFltr::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(instruction_);
    layout->addWidget(scroll, 1);
    layout->addWidget(buttons_);
    // These run last because they need buttons_ and instruction_ built.
    retranslate();
    updateOk();
}

bool TFFltr::LoadColumns(const std::vector<ColDef>& columns) {
    if (columns.empty()) return false;
    // Widgets are added only for lines the filter gained. If filter_ grows from 2 to 5 lines,
    // addLine runs for 2, 3 and 4, and earlier rows stay as they are.
    const std::size_t from = filter_.size();
    filter_.LoadColumns(columns);
    for (std::size_t i = from; i < filter_.size(); ++i) addLine(i);
    return true;
}

void TFFltr::AddColumn(const QString& caption, char type) {
    filter_.AddColumn(caption.toStdString(), type);
    // The appended line is the filter's last, so its index is size() - 1.
    addLine(filter_.size() - 1);
}

void TFFltr::addLine(std::size_t i) {
    const ColumnFilter::Line& line = filter_.line(i);
    const QString n = QString::number(i + 1);
    const int row = static_cast<int>(i);
    LineWidgets w;
    w.label = new QLabel(QString::fromStdString(line.caption));
    w.label->setObjectName(QStringLiteral("L") + n);
    w.tick = new QCheckBox;
    w.tick->setObjectName(QStringLiteral("C") + n);
    w.first = new QLineEdit;
    w.first->setObjectName(QStringLiteral("E") + n);
    w.first->setProperty("columnType", QString(QChar(line.type)));
    w.first->setFixedWidth(line.IsRange() ? kRangeWidth : kTextWidth);
    // Inputs stay hidden until the line is ticked.
    w.first->hide();
    // The label's shortcut focuses the tick box, not the input that is hidden until ticked.
    w.label->setBuddy(w.tick);
    grid_->addWidget(w.label, row, 0);
    grid_->addWidget(w.tick, row, 1);
    grid_->addWidget(w.first, row, 2);
    if (line.IsRange()) {
        w.second = new QLineEdit;
        w.second->setObjectName(QStringLiteral("EB") + n);
        w.second->setFixedWidth(kRangeWidth);
        w.second->hide();
        grid_->addWidget(w.second, row, 3);
    }
    grid_->setRowMinimumHeight(row, kRowPitch);
    // An invisible line keeps its row and index but shows no label or tick. A condition loaded
    // through SetCondition can still tick it, and its inputs then show.
    if (!line.visible) {
        w.label->hide();
        w.tick->hide();
    }
    connect(w.tick, &QCheckBox::toggled, this, [this, i](bool on) { ticked(i, on); });
    lines_.push_back(w);
}

// The tick is written into the filter at once, while input texts wait for OK. Selecting the first
// input lets the user type over its old text.
void TFFltr::ticked(std::size_t i, bool on) {
    filter_.SetTicked(i, on);
    const LineWidgets& w = lines_[i];
    w.first->setVisible(on);
    if (w.second) w.second->setVisible(on);
    if (on) {
        w.first->setFocus();
        w.first->selectAll();
    }
    updateOk();
}

void TFFltr::SetCondition(const QString& text) {
    filter_.SetCondition(text.toStdString());
    // hadCondition_ comes from the loaded condition. A kept filter with ticked lines therefore
    // leaves OK enabled after the user unticks everything, so OK can clear it.
    hadCondition_ = filter_.AnyTicked();
    showFilterState();
}

void TFFltr::showFilterState() {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const ColumnFilter::Line& line = filter_.line(i);
        const LineWidgets& w = lines_[i];
        {
            // The blocker stops setChecked from firing ticked(), which would write the tick back
            // and move focus line by line.
            const QSignalBlocker block(w.tick);
            w.tick->setChecked(line.ticked);
        }
        w.first->setText(QString::fromStdString(line.first));
        w.first->setVisible(line.ticked);
        if (w.second) {
            w.second->setText(QString::fromStdString(line.second));
            w.second->setVisible(line.ticked);
        }
    }
    updateOk();
}

QString TFFltr::ConditionText() const {
    // The inputs may hold text typed since the last OK; the condition is
    // what the dialog shows.
    ColumnFilter copy = filter_;
    // Typed texts go only into the copy, so filter_ keeps its values until accept writes them.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        copy.SetFirst(i, lines_[i].first->text().toStdString());
        if (lines_[i].second) copy.SetSecond(i, lines_[i].second->text().toStdString());
    }
    return QString::fromStdString(copy.ConditionText());
}

void TFFltr::updateOk() {
    // OK is enabled when any line is ticked, or when a loaded condition had ticks and OK would
    // clear it.
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(filter_.AnyTicked() || hadCondition_);
}

void TFFltr::accept() {
    // This keeps a disabled OK from closing the dialog, whatever called accept. Texts of every
    // line, ticked or not, are copied in before Apply.
    if (!buttons_->button(QDialogButtonBox::Ok)->isEnabled()) return;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        filter_.SetFirst(i, lines_[i].first->text().toStdString());
        if (lines_[i].second) filter_.SetSecond(i, lines_[i].second->text().toStdString());
    }
    filter_.Apply();
    showFilterState();  // the inputs show the upper-cased condition
    QDialog::accept();
}

// It sets every caption anew, so it can run again on each LanguageChange.
void TFFltr::retranslate() {
    setWindowTitle(T("Фільтр", "Фильтр"));
    instruction_->setText(T("вкажіть поля, по яким Ви бажаєте накласти фільтр та введіть умови фільтру",
                            "пометьте поля, по значениям которых Вы хотите наложить фильтр и введите в "
                            "появившемся окне подстроку фильтра"));
    buttons_->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons_->button(QDialogButtonBox::Cancel)->setText(T("Скасувати", "Отмена"));
}

void TFFltr::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

} // namespace srw::ui
