#pragma once
// The token of HTTP's grammar: the characters a method, a header name or a coding may use.

#include <QByteArrayView>

inline bool isHttpTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

inline bool isHttpToken(QByteArrayView text) {
    if (text.isEmpty())
        return false;
    for (char c : text) {
        if (!isHttpTokenChar(c))
            return false;
    }
    return true;
}
