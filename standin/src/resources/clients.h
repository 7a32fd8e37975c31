#pragma once

namespace zelk::standin {

class Database;
class Router;

// GET clients/export, POST admin/clients, PUT and DELETE admin/clients/{customer id}.
// Deleting a client takes its machines, signatories and own site locations
// with it into the bin.
void addClientRoutes(Router &router, Database &db);

} // namespace zelk::standin
