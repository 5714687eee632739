#pragma once
// Contacting candidates and the basket, without the window: the condition handed to the
// campaign screen (the candidates' own company rows), the candidate nodes of the tree, and
// the basket text (" 12 34": each number with one blank before it) with its caption. Every
// number and status is bound.
#include <QList>
#include <QString>
#include <QStringList>

#include "candidates/arbrecv.h"
#include "common/filtre.h"

namespace ContactCV {

// The campaign operations of the campaign screen, by contact kind.
inline constexpr const char *TypePhone = "TypePhone";
inline constexpr const char *TypeMailCV = "TypeMailCV";
inline constexpr const char *TypeAdr = "TypeAdr";

// The companies of candidates `nums`: "NumSoc IN (SELECT NumSoc FROM CV WHERE Num IN (...))".
Filtre SocietesDesCandidats(const QList<qint64> &nums);
// The companies of every candidate holding `statut`, loaded in the tree or not.
Filtre SocietesDuStatut(const QString &statut);

// The candidate numbers of the tree's candidate nodes, in index order (a node whose key
// after its first character starts with a number above 0).
QList<qint64> CandidatsDeLArbre(const ArbreCV::Arbre &arbre);

// The basket with `nums` added at its end, each with one blank before it.
QString AjouterAuPanier(const QString &panier, const QList<qint64> &nums);
// The numbers of a basket, in order, repeats kept.
QList<qint64> NumerosPanier(const QString &panier);
// The condition showing the basket's candidates (each once).
Filtre FiltrePanier(const QString &panier);
// The basket's caption: from 3 numbers on, the count and " Candidats"; below, the first name
// and name of each number (read from the base; an unknown number is left out), one a line.
QString LegendePanier(const QString &panier);

}  // namespace ContactCV
