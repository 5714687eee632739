// The run of a workbook: the rows of its first sheet handed by blocks to the row pipeline
// both runs share (repriselisteligne.h), each row that went through noted in the day log.
#include <QFile>
#include <QScopeGuard>

#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/portail.h"
#include "imports/classeur.h"
#include "imports/repriseliste.h"
#include "imports/repriselisteinterne.h"
#include "imports/repriselisteligne.h"

namespace RepriseListe {

using namespace Interne;
using TraitementChaines::NomPropre;
using TraitementChaines::NormaliserChaine;

namespace {

QString fichierJournal() {
  return Plateforme::DossierTemp() + QStringLiteral("/Integrationzel_") +
         Horloge::aujourdhui().toString(u"dd-MM-yyyy"_qs) + QStringLiteral(".txt");
}

// A row of the sheet: its cells, each followed by ";" in its day-log line.
LigneLue lireLigne(const EtatReprise &e, const Classeur::Feuille &f, int rang) {
  LigneLue l;
  l.ligne = rang;
  const int n = e.derniereColonne();
  // Each cell is its own value: a ";" inside a cell does not shift the others.
  for (int c = 1; c <= n + 1; ++c) l.valeurs << TraitementChaines::CouperBlancs(f.cellule(rang, c));
  // A postcode or a phone number typed in a number cell, as the text file of the same rows
  // writes it.
  NombresCommeEcrits(e, l.valeurs, [&](int j) { return f.estNombre(rang, j + 1); });
  for (const QString &cell : std::as_const(l.valeurs)) l.texte += cell + QLatin1Char(';');
  return l;
}

}  // namespace

ResultatRun ImporterClasseur(EtatReprise &e, const Suivi &suivi) {
  ResultatRun r;
  const Portail::Operation operationDroit(0, Portail::TablesSociete());
  if (!DebuterRun(e, r)) return r;
  e.Categorie = NormaliserChaine(e.Categorie).left(30);
  QString erreur;
  const std::shared_ptr<const Classeur::Feuille> lue = FeuilleDuFichier(e, &erreur);
  if (!lue) {
    Systeme::LogError(QStringLiteral("RepriseListe - ImporterExcel"), 0,
                      e.Fic + QStringLiteral(" : ") + erreur);
    r.message = MessageClasseurIllisible();
    return r;
  }
  const Classeur::Feuille &f = *lue;
  r.lance = true;
  QFile::remove(fichierJournal());
  QFile journal(fichierJournal());
  if (!journal.open(QIODevice::WriteOnly | QIODevice::Append))
    Systeme::LogError(QStringLiteral("RepriseListe - ImporterExcel"), 0,
                      QStringLiteral("Journal impossible : ") + journal.fileName());
  RunLignes run(e, r, suivi, true);
  const ColonnesNom colonnes(e);
  const int premier = e.LigneEnteteExcel + 1;
  const auto fin = [&f](int rang) {
    return f.cellule(rang, 1).isEmpty() && f.cellule(rang + 1, 1).isEmpty() &&
           f.cellule(rang, 2).isEmpty();
  };
  // A finance file looks for its lines: each of its rows is written before the next.
  const int taille = e.ModeFinance ? 1 : ImportGroupe::LignesParBlocListe();
  QList<LigneLue> bloc;
  QList<Nomme> nommes;
  int rang = premier;
  const auto ecrire = [&]() {
    if (run.bloc(bloc, nommes, &journal)) {
      bloc.clear();
      nommes.clear();
      return true;
    }
    int derniere = bloc.isEmpty() ? rang : int(bloc.last().ligne);
    while (!fin(derniere + 1)) ++derniere;
    EchouerRun(e, r, run.erreur(), bloc.isEmpty() ? rang : bloc.first().ligne, derniere);
    return false;
  };
  for (; !fin(rang); ++rang) {
    e.Label1 = QString::number(rang);
    if (suivi.avancer) suivi.avancer(e);
    if (e.Interruption) {
      if (ecrire()) InterrompreRun(e, r);
      return r;
    }
    bloc << lireLigne(e, f, rang);
    nommes << Nommer(colonnes, bloc.last().valeurs);
    if (bloc.size() >= taille && !ecrire()) return r;
  }
  if (!ecrire()) return r;
  // Every row read and processed counts.
  TerminerRun(e, r, rang - premier);
  return r;
}

}  // namespace RepriseListe
