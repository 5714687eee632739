/*
 * Records in memory what the web searches write to their tree and card, so that a test can read it
 * back without a window. The searches act through the two interfaces, while a test reads the
 * public fields directly. In the tree, the map and the list of keys must hold the same keys, which
 * adding and removing keep in step. The card simply keeps the last value given for each thing.
 */
#pragma once
// A tree and a card of the candidate screen as the web searches see them, kept in memory:
// entries with their parent, text and picture, in the order added; the card's fields.
#include <QMap>
#include <QStringList>

#include "web/interfacesrecherche.h"
#include "web/profilrecherche.h"

class ArbreFaux : public ModCVWeb::ArbreRecherche {
 public:
  struct Entree {
    QString parent, texte;
    int image = 0;
    // -1 stands for no colour given.
    qint64 couleur = -1, fond = -1;
    bool deplie = false, gras = false;
  };
  QMap<QString, Entree> entrees;
  QStringList ordre;  // keys in the order added
  QString compte;
  // Back at 0 when each show has had its hide. attenteVue stays true after the first show, so a
  // wait that is already over can still be seen.
  int attentes = 0;  // wait pointer shown minus hidden
  bool attenteVue = false;
  bool criteres = false;

  void racine(const QString &cle) { ajouter(QString(), cle, cle, 18); }
  // Scans the whole list, so children come in the order added. An empty parent gives the roots.
  QStringList enfants(const QString &parent) const {
    QStringList l;
    for (const QString &c : ordre)
      if (entrees.value(c).parent == parent) l << c;
    return l;
  }

  bool existe(const QString &cle) const override { return entrees.contains(cle); }
  int nombreEnfants(const QString &cle) const override { return int(enfants(cle).size()); }
  int nombreTotal() const override { return int(ordre.size()); }
  // A parent must be added before its children. An empty key, a key already there or an unknown
  // parent returns false and changes nothing.
  bool ajouter(const QString &parent, const QString &cle, const QString &texte,
               int image) override {
    if (cle.isEmpty() || entrees.contains(cle)) return false;
    if (!parent.isEmpty() && !entrees.contains(parent)) return false;
    Entree e;
    e.parent = parent;
    e.texte = texte;
    e.image = image;
    entrees.insert(cle, e);
    ordre << cle;
    return true;
  }
  // Children go first, depth first. The loop runs over the separate list built by enfants, so
  // shrinking ordre meanwhile does not disturb it.
  void retirer(const QString &cle) override {
    if (!entrees.contains(cle)) return;
    for (const QString &c : enfants(cle)) retirer(c);
    entrees.remove(cle);
    ordre.removeAll(cle);
  }
  // Calls add up: a negative colour keeps the earlier one, and the two flags are set but not
  // cleared. Colour 5 with deplie, then -1 with gras, leaves colour 5 and both flags true.
  void decorer(const QString &cle, qint64 couleur, bool deplie, bool gras) override {
    if (!entrees.contains(cle)) return;
    Entree &e = entrees[cle];
    if (couleur >= 0) e.couleur = couleur;
    e.deplie = e.deplie || deplie;
    e.gras = e.gras || gras;
  }
  void definirFond(const QString &cle, qint64 fond) override {
    if (entrees.contains(cle)) entrees[cle].fond = fond;
  }
  void attente(bool active) override {
    attentes += active ? 1 : -1;
    attenteVue = attenteVue || active;
  }
  void definirCompte(const QString &texte) override { compte = texte; }
  void marquerCriteres() override { criteres = true; }
};

class CarteFausse : public ModCVWeb::CarteRecherche {
 public:
  QMap<QString, QString> champs;
  QString identites[3];
  QString html, page, texteCV;
  ModCVWeb::IndicateursCV indicateurs;
  bool web = false;

  bool presente() const override { return true; }
  QString champ(const QString &nom) const override { return champs.value(nom); }
  void definirChamp(const QString &nom, const QString &texte) override { champs[nom] = texte; }
  // An index outside 0 to 2 reads as empty, and writing to it is ignored.
  QString identite(int i) const override { return i >= 0 && i < 3 ? identites[i] : QString(); }
  void definirIdentite(int i, const QString &texte) override {
    if (i >= 0 && i < 3) identites[i] = texte;
  }
  void afficherHtml(const QString &h) override { html = h; }
  void afficherPage(const QString &chemin, const QString &texte) override {
    page = chemin;
    texteCV = texte;
  }
  void afficherIndicateurs(const ModCVWeb::IndicateursCV &i) override { indicateurs = i; }
  // Overwrites these two fields only; the others keep what they held.
  void etatCVWeb() override {
    web = true;
    champs[QStringLiteral("Num")] = QStringLiteral("-1");
    champs[QStringLiteral("Utilisateur")] = QStringLiteral("CV sur Internet");
  }
};
