#pragma once
// The bytes of an HTTP/1.1 request as this client sends it: one request per connection, the
// target exactly as the URL encodes it, and gzip offered for the answer's body.

#include "net/http_exchange.h"

#include <QByteArray>

// The request line, the head and the body. The head carries, in this order, Host (with the
// port when it is not the scheme's default), the caller's headers, Content-Length (whenever
// there is a body, and as 0 for POST, PUT and PATCH without one), "Accept-Encoding: gzip" and
// "Connection: close". Host, Content-Length, Transfer-Encoding, Accept-Encoding and Connection
// are the client's own: the caller's headers of those names are left out. Throws TransportError when the
// request cannot be sent as given (a scheme other than http and https, a URL without a host, a method that is
// not a token, a line break in a header).
QByteArray encodeHttpRequest(const HttpRequest &request);
