#pragma once
// `LogPanel`: the panel "протокол работы" of the main window. It reads the
// end of the work log and shows today's lines (page "протокол"), who is
// working now ("работают сейчас") and the day's statistics ("статистика").
// "обновить" reads the log again; the close button only hides the panel.

#include <QDockWidget>

#include <ctime>
#include <filesystem>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace srw::ui {

class LogGridModel;

class LogPanel : public QDockWidget {
    Q_OBJECT
public:
    explicit LogPanel(QWidget* parent = nullptr);

    // The transactions folder whose "SRW.LOG" is shown.
    void setLogFolder(const std::filesystem::path& folder) { folder_ = folder; }
    // The clock ("today" and "until now"); the system clock unless set.
    void setClock(std::function<std::time_t()> clock) { clock_ = std::move(clock); }

    // `ShowWhoIsWorking`: read the log and fill the pages.
    void refresh();

    QTabWidget* pages() const { return pages_; }
    QTableView* grid() const { return grid_; }
    LogGridModel* model() const { return model_; }
    QPlainTextEdit* workingNow() const { return working_; }
    QPlainTextEdit* statistics() const { return statistics_; }
    QPushButton* refreshButton() const { return refresh_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void Relabel();

    std::filesystem::path folder_;
    std::function<std::time_t()> clock_;
    QTabWidget* pages_ = nullptr;
    QTableView* grid_ = nullptr;
    LogGridModel* model_ = nullptr;
    QPlainTextEdit* working_ = nullptr;
    QPlainTextEdit* statistics_ = nullptr;
    QPushButton* refresh_ = nullptr;
};

} // namespace srw::ui
