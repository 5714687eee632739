#pragma once
// What the print service's pages share.
#include <QString>

namespace ModImpression::Interne {

// A value from the base as page text: HTML-escaped; with its CR LF pairs written "<br>".
QString Html(const QString &valeur);
QString HtmlBr(const QString &valeur);
// Today as the pages write it ("dd/MM/yyyy").
QString Aujourdhui();
// A telephone number in form `format` (ModTelephone::NormaliserTelephone, no country).
QString Telephone(const QString &numero, int format);

}  // namespace ModImpression::Interne
