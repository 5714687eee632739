#pragma once
// What the normaliser asks of the world's numbering plans (telephoneplan.cpp), inside
// ModTelephone only.
#include <QString>

namespace ModTelephone::Interne {

// Whether the zero that opens the national figures `chiffres` of country `iso` (an ISO code)
// belongs to the number, as Italy's do ("06 1234 5678"), rather than being a trunk prefix.
bool ZeroDuNumero(const QString &chiffres, const QString &iso);
// The same for figures that begin with their calling code ("390612345678"): whether the zero
// after the code belongs to the number.
bool ZeroApresIndicatif(const QString &chiffresInternationaux);
// Whether `chiffres` (figures only) are a national number of country `iso` its plan gives.
bool NumeroNational(const QString &chiffres, const QString &iso);
// The main country (ISO code) of a calling code, "" for none; the calling code of a country.
QString IsoDIndicatif(int indicatif);
int IndicatifIso(const QString &iso);

}  // namespace ModTelephone::Interne
