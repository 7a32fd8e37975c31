#pragma once
// The client form where it is a screen of its own: the content screen at index 9
// (ClientFormContent) and the page of the routes "/clients/new" and "/clients/edit"
// (ClientFormScreen). It owns the form's state, takes the client to edit from the screen's
// argument, loads the existing clients for the duplicate check, and saves.
//
// Existing clients: every client of getClients, soft-deleted ones included, fetched once when
// the screen opens (loadExistingClients). A failed fetch is silent: the list stays empty, no
// duplicate is ever reported and saving stays possible. The answer may come after the user
// started typing; the check then runs again with it. The screen shows no load state.
//
// save(): the form's save (ClientFormState::save); on success its message, then saved(), and the
// screen closes without asking (closeGuard's closeAllowed); on failure the failure snackbar, and
// the form keeps its texts. Messages only while the controller exists (the screen is shown).
//
// closeGuard holds the rule for leaving the form (its back arrow, Cancel, Escape, and the
// workspace leaving the screen): not while its save runs, and, with texts typed since it was
// filled, only after "Discard changes?". The screen leaves when it signals closeAllowed.

#include "core/state/close_guard.h"
#include "core/state/screen_controller.h"
#include "features/clients/controllers/client_form_state.h"
#include "features/clients/models/client.h"

#include <QVariant>
#include <QtQmlIntegration>

#include <QCoroTask>

#include <optional>

class ApiService;

class ClientFormController : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ClientFormState *form READ form CONSTANT)
    // The client to edit: a clientValue (or a map of its members, see client_value.h); anything
    // else, null included, means a new client. Setting it fills the form from the client, or
    // empties it for a new one.
    Q_PROPERTY(QVariant client READ clientValue WRITE setClient NOTIFY clientChanged)
    // A client is being edited.
    Q_PROPERTY(bool editing READ isEditing NOTIFY clientChanged)
    Q_PROPERTY(CloseGuard *closeGuard READ closeGuard CONSTANT)

public:
    // Takes ApiService from the service registry.
    explicit ClientFormController(QObject *parent = nullptr);
    explicit ClientFormController(ApiService *api, QObject *parent = nullptr);
    ~ClientFormController() override;

    ClientFormState *form() const { return m_form; }
    const std::optional<Client> &client() const { return m_client; }
    QVariant clientValue() const;
    void setClient(const QVariant &client);
    void setClient(std::optional<Client> client);
    bool isEditing() const { return m_client.has_value(); }
    CloseGuard *closeGuard() const { return m_closeGuard; }

    void reload() override { loadExistingClients(); }
    Q_INVOKABLE void loadExistingClients();
    Q_INVOKABLE void save() { saveTask(); }
    // Completes with whether the client was saved.
    QCoro::Task<bool> saveTask();

Q_SIGNALS:
    void clientChanged();
    // The client was created or updated; closeGuard then lets the screen close.
    void saved();

private:
    void updateCloseGuard();

    ApiService *m_api;
    ClientFormState *m_form;
    CloseGuard *m_closeGuard;
    std::optional<Client> m_client;
};
