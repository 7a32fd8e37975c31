#pragma once
// The workspace's "go to anything" box (Ctrl+K): a search field over the clients and machines
// and the rows it finds; Enter or a click opens the row's item selected in its list.
//
// The shell owns one for as long as the workspace lives. open() (each time the box opens) empties
// the text and fetches the clients and the machines together; what was fetched is indexed on the
// worker thread (QuickFindIndex) and kept, so that the box finds at once from the last fetch
// while the next one runs. While the first fetch runs nothing can be found (firstLoad); a failed
// fetch says so in one line (failureText) and leaves the last index in use.
//
// The rows (results), for QML, each a map {kind, title, detail}: kind "client" (title the name,
// detail "Client · " and the customer ID), "machine" (title the serial number, detail
// "Machine · " and the client's name or "No client", then the pending serial when there is one)
// or "more" (title "3 more clients", a row that opens nothing). The clients come first, then the
// machines; each kind shows at most QuickFindIndex::shownPerKind rows, prefix matches first,
// and a "more" row when it found more. Server texts are as received: the view bounds them.
//
// currentRow is the row Enter opens: the first row after each new text, moved by moveCurrent
// over the rows that open something. activate(row) opens a client with
// navigateTo(Clients, {"select": customer ID}), a machine with navigateTo(Machines,
// {"select": serial}), then signals finished() for the view to close the box.

#include "core/state/screen_controller.h"
#include "features/dashboard/controllers/dashboard_navigation.h"
#include "features/dashboard/controllers/quick_find_index.h"

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQmlIntegration>

class ApiService;

class QuickFindController : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    // Where an opened row goes; none outside the workspace (nothing then opens).
    Q_PROPERTY(DashboardNavigation *navigation READ navigation WRITE setNavigation NOTIFY navigationChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QVariantList results READ results NOTIFY resultsChanged)
    Q_PROPERTY(int currentRow READ currentRow WRITE setCurrentRow NOTIFY currentRowChanged)
    // The first fetch runs: there is nothing to search yet.
    Q_PROPERTY(bool firstLoad READ isFirstLoad NOTIFY stateChanged)
    // The last fetch failed: the line that says so; empty otherwise.
    Q_PROPERTY(QString failureText READ failureText NOTIFY stateChanged)
    // A text was typed, there is something to search, and nothing matches it.
    Q_PROPERTY(bool nothingFound READ nothingFound NOTIFY resultsChanged)

public:
    // Takes ApiService from the service registry.
    explicit QuickFindController(QObject *parent = nullptr);
    explicit QuickFindController(ApiService *api, QObject *parent = nullptr);
    ~QuickFindController() override;

    DashboardNavigation *navigation() const { return m_navigation; }
    void setNavigation(DashboardNavigation *navigation);
    QString text() const { return m_text; }
    void setText(const QString &text);
    QVariantList results() const { return m_rows; }
    int currentRow() const { return m_currentRow; }
    void setCurrentRow(int row);
    bool isFirstLoad() const { return isLoading() && !m_hasIndex; }
    QString failureText() const;
    bool nothingFound() const;
    const QuickFindIndex &index() const { return m_index; }
    // What the text finds now, kind by kind.
    const QuickFindResult &found() const { return m_found; }

    // The box opened: the text emptied and the lists fetched again.
    Q_INVOKABLE void open();
    void reload() override { loadLists(); }
    Q_INVOKABLE void loadLists();
    // currentRow moved by step rows (-1 up, 1 down) over the rows that open something; it stays
    // at the first and the last.
    Q_INVOKABLE void moveCurrent(int step);
    // Opens the item of row in its list; false for a row that opens nothing.
    Q_INVOKABLE bool activate(int row);
    Q_INVOKABLE bool activateCurrent() { return activate(m_currentRow); }

Q_SIGNALS:
    void navigationChanged();
    void textChanged();
    void resultsChanged();
    void currentRowChanged();
    void stateChanged();
    // A row was opened: the box closes.
    void finished();

private:
    struct Row {
        enum class Kind { Client, Machine, More } kind;
        QString key; // customer ID or serial; empty for "more"
    };

    // The rows again from the text and the index; currentRow on the same item when it is still
    // found, else on the first row.
    void search(bool keepCurrent);
    void rebuildRows();
    bool opens(int row) const;

    ApiService *m_api;
    QPointer<DashboardNavigation> m_navigation;
    QString m_text;
    QuickFindIndex m_index;
    bool m_hasIndex = false;
    QuickFindResult m_found;
    std::vector<Row> m_rowKinds;
    QVariantList m_rows;
    int m_currentRow = -1;
};
