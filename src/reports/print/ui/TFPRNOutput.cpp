// Where the preview sends pages: the printer, text output, a PDF file.

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "reports/print/TextOutput.h"
#include "reports/print/ui/PageRenderer.h"
#include "reports/print/ui/PdfOutput.h"
#include "reports/print/ui/TFPRN.h"
#include "storage/common/UserPrompt.h"
#include "storage/ui/UiText.h"

namespace srw::ui {

namespace {

// Sheet questions of text output as message boxes.
class BoxPrompt final : public UserPrompt {
public:
    // Passes the questions that text output asks on to modal message boxes whose parent is the
    // preview.
    explicit BoxPrompt(QWidget* parent) : parent_(parent) {}
    void Message(MessageKind, std::string_view text) override {
        QMessageBox::information(parent_, QString(), QString::fromUtf8(text.data(), static_cast<int>(text.size())));
    }
    bool OkCancel(std::string_view text) override {
        return QMessageBox::information(parent_, QString(),
                                        QString::fromUtf8(text.data(), static_cast<int>(text.size())),
                                        QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    }
    bool YesNo(std::string_view text) override {
        return QMessageBox::question(parent_, QString(), QString::fromUtf8(text.data(), static_cast<int>(text.size())),
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
    // Never asks: it always returns no value, whatever the question and the default.
    std::optional<std::string> AskValue(std::string_view, std::string_view) override { return std::nullopt; }
    bool Interactive() const override { return true; }

private:
    QWidget* parent_;
};

} // namespace

// Sets a printer to the sheet the pages were laid out on. Full-page mode puts the origin at the
// corner of the paper, so the paperRect that printGraphic uses as the drawing area starts at 0,0.
void TFPRN::applySheet(QPrinter& printer) const {
    printer.setFullPage(true);
    printer.setDocName(QString::fromStdString(model_.title));
    // The sheet the pages were laid out on: a wide report may have been
    // turned to landscape whatever the settings say.
    printer.setPageSize(QPageSize(settings_.a3 ? QPageSize::A3 : QPageSize::A4));
    printer.setPageOrientation(model_.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// The printer is created once and kept. Its sheet is applied only when it is created, so whatever
// printerSetup chose in the dialog also holds for every later print of this job.
bool TFPRN::printGraphic(int from, int to) {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        applySheet(*printer_);
    }
    QPainter painter;
    // If the device cannot be opened, a warning is shown and nothing counts as printed.
    if (!painter.begin(printer_.get())) {
        QMessageBox::warning(this, windowTitle(), T("Не вдалося почати друк.", "Не удалось начать печать."));
        return false;
    }
    const PageRenderer renderer(model_);
    // The whole paper in device pixels is the target rectangle; PageRenderer scales each page into
    // it.
    const QRectF sheet(QPointF(0, 0), printer_->paperRect(QPrinter::DevicePixel).size());
    for (int page = from; page <= to; ++page) {
        // A new sheet comes before every page except the first. A range of 3 to 5 gives three
        // sheets with no blank sheet after the last one.
        if (page > from) printer_->newPage();
        renderer.Render(painter, page, sheet);
    }
    return painter.end();
}

// Only file output asks for a path; for the other outputs the path stays empty.
bool TFPRN::printText(int from, int to) {
    std::string path;
    if (settings_.output == PrintOutput::File) {
        QFileDialog dialog(this, T("записати звіт у файл", "сохранение отчета в файле"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix("prn");
        dialog.setNameFilters({T("текстові файли   (*.txt)", "текстовые файлы   (*.txt)"),
                               T("надруковані   (*.prn)", "распечатки   (*.prn)")});
        dialog.selectFile("report.txt");
        // If the dialog is cancelled, or no file is chosen, nothing is printed and the result is
        // false.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
        path = dialog.selectedFiles().first().toStdString();
    }
    BoxPrompt boxes(this);
    // A prompt set from outside takes precedence; the local BoxPrompt lives only for this call.
    const TextPrintReport r = PrintTextPages(model_, settings_, from, to, path, prompt_ ? prompt_ : &boxes);
    if (!r.result.ok()) {
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(r.result.message()));
        return false;
    }
    // A successful run counts as printed unless the user cancelled during one of its questions.
    return !r.cancelled;
}

void TFPRN::printerSetup() {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        applySheet(*printer_);
    }
    QPrintDialog dialog(printer_.get(), this);
    // The page range offered is 1 to PageCount. It never drops below 1, so an empty report still
    // gives a valid range.
    dialog.setMinMax(1, std::max(1, model_.PageCount()));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted) return;
    // The sheet chosen here is for this job only. A sheet turned by hand
    // stays turned: a report too wide for it is then scaled to its width.
    PrintSettings chosen = settings_;
    chosen.landscape = printer_->pageLayout().orientation() == QPageLayout::Landscape;
    chosen.a3 = printer_->pageLayout().pageSize().id() == QPageSize::A3;
    // The report is laid out again only when the orientation differs from the one the model was
    // laid out with, or the paper differs from the settings. For example, a portrait model with
    // Landscape chosen in the dialog is laid out again.
    if (chosen.landscape != model_.landscape || chosen.a3 != settings_.a3) {
        // Keeping the Landscape rule for wide reports would turn the sheet again, so it is
        // replaced by FitWidth.
        if (chosen.landscape != model_.landscape && chosen.wide == WideReport::Landscape) chosen.wide = WideReport::FitWidth;
        relayout(chosen);
    } else {
        // The sheet is unchanged, so the layout stays and the view only goes back to the first
        // page.
        showPage(1);
    }
}

bool TFPRN::saveAsPdf() {
    QFileDialog dialog(this, T("зберегти як PDF", "сохранить как PDF"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("pdf");
    dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    dialog.selectFile("report.pdf");
    // The working folder is saved here and set back after the dialog, whatever the dialog did to
    // it.
    const QString folder = QDir::currentPath();
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    QDir::setCurrent(folder);
    if (!chosen) return false;
    std::string error;
    // On failure WritePdf fills `error`, and that text is shown as it stands.
    if (!WritePdf(model_, dialog.selectedFiles().first().toStdString(), &error)) {
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(error));
        return false;
    }
    return true;
}

} // namespace srw::ui
