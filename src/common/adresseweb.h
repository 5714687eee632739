#pragma once
// The one reading of a typed or stored text as a web address to open, shared by the company
// card's links and the browsing window so that one text always opens the same page.
#include <QString>
#include <QUrl>

namespace AdressesWeb {

// The address to open: "http://" in front of a text with no scheme ("www.exemple.fr",
// "intranet:8080/x", a host and its port); an invalid QUrl for an empty text and for anything
// but an http or https address with a host ("mailto:a@b.fr" is refused, never read as a user
// name in front of a host).
QUrl AdresseWeb(const QString &texte);

}  // namespace AdressesWeb
