#pragma once

namespace zelk::standin {

class Database;
class Router;

// GET and PUT admin/company: the operator's name, e-mail and base64 logo.
void addCompanyRoutes(Router &router, Database &db);

// Largest logo accepted, in bytes of the image file.
constexpr int MaxLogoBytes = 512000;

} // namespace zelk::standin
