#pragma once
// The print preview: pages through a report laid out once (PageModel) and
// sends pages of it to the printer, a text device or file, or a PDF file.
//
// The window never runs the report to show another page; only a change of
// the sheet (orientation or paper chosen in the printer dialog, or new print
// settings) lays the report out again. Such choices stay with this job.
//
// A graphic page opens at the width of the window (a page can be read at
// once, not a thumbnail of it) and follows the window's width until the
// user zooms; "по ширині" comes back to it, double-click fits the whole
// page into the window and then shows it at 1:1.

#include <functional>
#include <memory>

#include <QDialog>

#include "reports/print/FontMetricsSource.h"
#include "reports/print/PageModel.h"
#include "reports/print/PrintSettings.h"
#include "storage/common/PrintSink.h"

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QScrollArea;
class QToolButton;

namespace srw {
class UserPrompt;
}

namespace srw::ui {

class TFPRN : public QDialog {
    Q_OBJECT
public:
    using Report = std::function<void(PrintSink&)>;
    // Where a page range goes instead of the real output (tests); returns
    // true when it was printed.
    using RangeSink = std::function<bool(int from, int to)>;

    // `report` is kept to lay the report out again when the sheet changes;
    // `metrics` must outlive the window.
    TFPRN(PageModel model, PrintSettings settings, Report report, const FontMetricsSource& metrics,
          QWidget* parent = nullptr);
    ~TFPRN() override;

    const PageModel& model() const { return model_; }
    const PrintSettings& settings() const { return settings_; }
    int shownPage() const { return shown_; }
    int printFrom() const { return from_; }
    int printTo() const { return to_; }

    // Sheet questions of text output; message boxes when none is set.
    void setPrompt(UserPrompt* prompt) { prompt_ = prompt; }
    void setRangeSink(RangeSink sink) { rangeSink_ = std::move(sink); }
    // The settings button: the handler edits the settings and returns true
    // when they were accepted; the report is then laid out again.
    void setSettingsHandler(std::function<bool(PrintSettings&)> handler);

    // Prints the print range; false when nothing was printed (failure,
    // cancel, no output chosen).
    bool printRange();

public slots:
    void showPage(int page);
    void nextPage();
    void prevPage();
    void zoomIn();
    void zoomOut();
    // Fit the page into the window, or (off) show it at 1:1; double-click
    // on the page does the same.
    void toggleStretch();
    // Show the page as wide as the window (how the preview opens).
    void fitWidth();
    bool printCurrentPage();
    bool printAllPages();
    // "печать": the range from PFrom and PTo; bad fields are reset.
    bool printInterval();
    void printerSetup();
    void editSettings();
    bool saveAsPdf();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addCommand(const char* name, const QKeySequence& key, void (TFPRN::*slot)());
    void retranslate();
    void refresh();
    void relayout(const PrintSettings& settings);
    bool printGraphic(int from, int to);
    bool printText(int from, int to);
    void applySheet(QPrinter& printer) const;
    void report(const QString& message);

    PageModel model_;
    PrintSettings settings_;
    Report report_;
    const FontMetricsSource& metrics_;
    UserPrompt* prompt_ = nullptr;
    RangeSink rangeSink_;
    std::function<bool(PrintSettings&)> settingsHandler_;
    std::unique_ptr<QPrinter> printer_;
    int shown_ = 1;
    int from_ = 0;
    int to_ = 50000;
    double zoom_ = 400.0 / 1400.0;  // graphic: share of the 1000 x 1400 page
    int memoPoints_ = 8;            // text: preview font size
    bool stretch_ = false;          // graphic: page fitted into the window
    bool fitWidth_ = true;          // graphic: page as wide as the window

    QLabel* pageCaption_;
    QLabel* ofCaption_;
    QLabel* lpg_;
    QLabel* lpages_;
    QLabel* fromCaption_;
    QLabel* toCaption_;
    QLabel* message_;
    QLineEdit* pfrom_;
    QLineEdit* pto_;
    QPlainTextEdit* memo_;
    QScrollArea* sb_;
    QLabel* img_;
    QAction* menshe_;
    QAction* bolshe_;
    QAction* prev_;
    QAction* next_;
    QAction* printCurrent_;
    QAction* printAll_;
    QAction* printInterval_;
    QAction* printerSetup_;
    QAction* opt_;
    QAction* savePdf_;
    QAction* stretchAction_;
    QAction* fitWidthAction_;
    QAction* close_;
};

} // namespace srw::ui
