// Services of the import assistant that other folders call: the sectors of a text, the
// deferred CV queue, and the purge of candidates inconsistent with the stored documents.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/compterendu.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "cvanalysis/modtamsrow.h"
#include "cvimport/lecturefic.h"
#include "data/base.h"
#include "data/droits.h"
#include "data/ecriture.h"
#include "data/journalbase.h"
#include "data/liensfenetre.h"
#include "data/piecesjointes.h"
#include "data/portail.h"
#include "data/sql.h"
#include "imports/assistimport.h"

namespace AssistImport {

const QStringList &ListeSecteurs() {
  static const QStringList liste = {
      u"SANTE,SANTE,CLINIQUE,CLINICAL,CHR,PHARMACEUTIQUE,MEDICATION,MEDICAL,HOPITAL,PHARMACIE,AMBULANCIER"_qs,
      u"SOCIAL,SOCIAL,REINSERSION,DURABLE,DIFFICULTE,EDUCATEUR,PSYCHOLOGIE,HANDICAP,ADOLESCENT,ASSOCIATION,HUMANITAIRE"_qs,
      u"ASSURANCE ET MUTUELLE,ASSURANCE,MUTUELLE,COUVERTURE,IARD,MUTUEL,PREVOYANCE,SANTE,MALADIE,CONTRAT,COLLECTIF"_qs,
      u"BANQUE ET FINANCE,BANQUE,BANCAIRE,CREDIT,TAUX,FINANCE,RISK,FINANCIER,PLACEMENT,AMORTISSEMENT,EMPRUNT"_qs,
      u"GESTION ENTREPRISE,RECOUVREMENT,SECRETARIAT,COMPTABILITE,ACCUEIL,DIRECTION,MANAGEMENT,APPROVISIONNEMENT,STOCK,ACHAT,QUALITE"_qs,
      u"INDUSTRIE AGRO-ALIMENTAIRE,AGRONOMIE,AGRO-ALIMENTAIRE,CONDITIONNEMENT,ELEVAGE,BOVIN,OVIN,CEREALE,FRUIT,GRANDE DISTRIBUTION,HYPERMARCHE"_qs,
      u"ART ET SPECTACLE,ART,SPECTACLE,THEATRE,SCENE,TELEVISION,ACCESSOIRISTE,ECLAIRAGISTE,INTERMITANT,ACTEUR,AUTEUR"_qs,
      u"BÂTIMENT ET TRAVAUX PUBLICS,BTP,COUVREUR,MACON,MANEUVRE,ELECTRICIEN,PLATRIER,PEINTRE,DPLG,CHANTIER"_qs,
      u"SCIENTIFIQUES,SCIENTIFIQUE,SCIENCE,RECHERCHE,LABORATOIRE,DOCTORAT,THESE,PUBLICATION,SOUTENANCE,SIGNAL,DISCOVERY"_qs,
      u"TRANSPORTS ET LOGISTIQUE,TRANSPORT,LOGISTIQUE,TRANSPORTEUR,ROUTIER,CONDITIONNEMENT,ENTREPOT,STOCKAGE,LIVREUR,LIVRAISON,STOCK"_qs,
      u"ENSEIGNEMENT ET FORMATION,FORMATEUR,ENSEIGNEMENT,EDUCATION,ACCADEMIE,ENSEIGNANT,PROFESSEUR,EDUCATEUR"_qs,
      u"INSTALLATION ET MAINTENANCE,CHAUFFAGE,CHAFFAGISTE,FRIGORISTE,CLIMATISATION,INSTALLATEUR,REPARATEUR,MAINTENANCE,SOLAIRE,CHALEUR,POMPE"_qs,
      u"VENTE ET COMMERCE,COMMERCIAL,VENDEUR,PROSPECTEUR,TELEPROSPECTION,CLIENTELE,ANIMATEUR,VENTE,PROSPECTION,CLIENT,CRM"_qs,
      u"INFORMATIQUE ET TELECOMMUNICATION,WINDOWS,JAVA,J2EE,COBOL,WINDEV,SQL,PHP,VISUAL,INFORMATIQUE,LINUX"_qs,
      u"ENERGIE ET INDUSTRIE PETROLIERE,ENERGIE,PETROLIER,FLUIDE,GAZ,ELECTRICITE,NUCLEAIRE,FORAGE,OFFSHORE,PETROLEUM,EDF"_qs,
      u"INDUSTRIE,INDUSTRIE,INDUSTRIEL,METALURGIE,METAL,NUMERIQUE,PROGRAMMATEUR,MACHINE,MECANIQUE,MECANICIEN,USINAGE"_qs,
      u"IMMOBILIER,IMMOBILIER,IMMOBILIERE,SYNDIC,VIAGER,ESTIMATION,PERICLES,IMMOSTORE,IWS"_qs,
      u"ENVIRONNEMENT,EAU,BIOTOPE,ECOSYSTEME,POLUTION,ENERGIE,IMPACT,ENVIRONNEMENTAL,SOL,GEOLOGIE,ICPE"_qs,
      u"AGRICULTURE ET PECHE,AGRICULTURE,PECHE,AGRICOLE,BIO,CEREALE,FRUIT,LEGUME,BETAIL,BOVIN,FERMAGE"_qs,
      u"LANGUES ET ECRIT,TRADUCTION,ECRIT,LIVRE,AUTEUR,LITTERATURE,PIGISTE,REDACTEUR,REDACTION,EDITORIAL,EDITORIALISTE"_qs,
      u"COMMERCE ARTISANAL,COMMERCE,ARTISANAL,COMMERCANT,BOUCHER,CHARCUTIER,LIVREUR,ARTISANT,COIFFEUR"_qs,
      u"MARKETING ET COMMUNICATION,MARKETING,COMMUNICATION,PRESSE,REDACTION,PUBLICATION,DIFFUSION,PUBLICITE,REFERENCEMENT,MEDIA,TELEVISION"_qs,
      u"DROIT,DROIT,JURISTE,AVOCAT,TRIBUNAL,PENAL,CONTRAT,PROPRIETE,FISCALISTE,FISCALISTE,FISCAL"_qs};
  return liste;
}

void CalculSecteurs(const QString &texte, FicheCV &fiche) {
  QString s1, s2;
  int m1 = 0, m2 = 0, m3 = 0;
  if (texte.size() > 100) {
    const QString t = u' ' + TraitementChaines::NormaliserChaine(texte) + u' ';
    for (const QString &entree : ListeSecteurs()) {
      const QStringList mots = entree.split(u',');
      int c = 0;
      for (const QString &mot : mots)
        if (t.contains(u' ' + mot + u' ')) ++c;
      if (c <= 0) continue;
      // The three best counts in order: a better sector pushes the others down; on equal
      // counts the sector met first keeps its place.
      if (c > m1) {
        m3 = m2;
        m2 = m1;
        s2 = s1;
        m1 = c;
        s1 = mots.first();
      } else if (c > m2) {
        m3 = m2;
        m2 = c;
        s2 = mots.first();
      } else if (c > m3) {
        m3 = c;
      }
    }
  }
  fiche[u"Secteur1"_qs] = s1;
  fiche[u"Secteur2"_qs] = s2;
  const int total = m1 + m2 + m3;
  if (total == 0) return;
  const QLocale &fr = Horloge::localeFr();
  auto pourcent = [&](int m) {
    QString v = fr.toString(100.0 * double(m) / double(total), 'g', 15);
    v.remove(fr.groupSeparator());
    return v;
  };
  fiche[u"Pourcent1"_qs] = pourcent(m1);
  fiche[u"Pourcent2"_qs] = pourcent(m2);
}

QString DossierCVaIntegrer() {
  return principale().Chemin + u"/PJ/CVaIntegrer"_qs;
}

namespace {
// Documents converted by one run of the word processor: its start is paid once for them, and
// no more texts than these wait in memory.
constexpr qsizetype kDocsParLot = 20;
// CVs whose words go to the index together: a word they share is read and extended once, and
// other users' searches find them a few seconds at most after their record.
constexpr int kCVParIndex = 25;
}  // namespace

Resultat IntegrerFichierCV(const QString &chemin, Contexte contexte) {
  Resultat r;
  // Right 13 before the document is even read (AnalyseCV asks it again for its writes).
  if (!Portail::DroitActeur(13)) {
    r.Erreur = Fonctionnel::TexteSansDroits();
    return r;
  }
  contexte.FichierCourant = chemin;
  const QString texte = ModLectureFic::LireDocument(chemin);
  r = AnalyseCV(texte, false, contexte);
  const QString nom = QFileInfo(chemin).fileName();
  if (!r.Erreur.isEmpty()) return r;
  if (!QFileInfo(chemin).isFile())
    r.Erreur = u"Fichier introuvable : "_qs + nom;
  else if (texte.trimmed().isEmpty())
    r.Erreur = u"Aucun texte lisible dans le document : "_qs + nom;
  return r;
}

const QStringList &MotifsDocumentsCV() {
  static const QStringList motifs{u"*.doc"_qs, u"*.docx"_qs, u"*.pdf"_qs, u"*.rtf"_qs,
                                  u"*.odt"_qs, u"*.sxw"_qs,  u"*.txt"_qs};
  return motifs;
}

int IntegrationCVpourSynchro(const Systeme::Annonce &message) {
  const QDir dossier(DossierCVaIntegrer());
  if (principale().Chemin.isEmpty() || !dossier.exists()) return 0;
  // Only complete files: the assistant writes a queued file under another name first and
  // renames it once whole, so a file still being written matches none of these patterns.
  QDir liste(dossier);
  liste.setNameFilters(MotifsDocumentsCV() + QStringList{u"*.old"_qs});
  liste.setFilter(QDir::Files);  // patterns without case, as the original folder listing
  liste.setSorting(QDir::Name | QDir::IgnoreCase);
  int integres = 0;
  const QFileInfoList fichiers = liste.entryInfoList();
  // The files of other formats are never taken: the run's account says how many and which
  // formats, so that they are not thought integrated (a copy still being written is not one).
  {
    QDir autres(dossier);
    autres.setFilter(QDir::Files);
    QStringList formats;
    int nonPris = 0;
    for (const QFileInfo &f : autres.entryInfoList()) {
      if (QDir::match(liste.nameFilters(), f.fileName()) ||
          f.fileName().endsWith(u".part"_qs, Qt::CaseInsensitive) ||
          f.fileName().endsWith(u".partiel"_qs, Qt::CaseInsensitive))
        continue;
      ++nonPris;
      const QString format =
          f.suffix().isEmpty() ? u"sans extension"_qs : u'.' + f.suffix().toLower();
      if (!formats.contains(format)) formats << format;
    }
    if (nonPris > 0) {
      formats.sort();
      const QString texte = QString::number(nonPris) +
                            u" fichier(s) non pris dans PJ/CVaIntegrer : format que "
                            "l'intégration des CV ne lit pas ("_qs +
                            formats.join(u", "_qs) + u')';
      CompteRendu::Noter(texte);
      Systeme::LogError(u"IntegrationCVpourSynchro"_qs, 0, texte);
    }
  }
  // The .doc go through the word processor: converted a few at a time in one of its runs
  // rather than one run each.
  QStringList docs;
  if (principale().vIsWordInstalled == 1)
    for (const QFileInfo &f : fichiers)
      if (f.suffix().compare(u"doc"_qs, Qt::CaseInsensitive) == 0) docs << f.absoluteFilePath();
  qsizetype doc = 0, prepares = 0;  // the next .doc met; those before `prepares` are ready
  ModTamsrow::LotIndexCV index;
  // The files integrated since the lot was last written, with their candidates' CV numbers: a
  // file leaves the queue only once the words of its CV are in the index, so that a copy
  // stopped, or a write of the index refused, leaves it there for the next run.
  struct Integre {
    QString chemin;
    QString numCV;  // "" when the engine left no candidate
  };
  QList<Integre> enAttente;
  int laisses = 0;
  // Files left because a write was refused (with the first cause), files set aside as
  // unreadable (and where), files turned down whose copy could not be set aside.
  int refusees = 0, ecartes = 0, nonMisDeCote = 0;
  QString premiereCause, misDeCote;
  // How many CVs the run brought in: said in its account, as what it left is.
  BilanIntegration bilan;
  auto retirer = [](const QString &chemin) {
    if (!QFile::remove(chemin) && !QFile::rename(chemin, chemin + u".old"_qs))
      Systeme::LogError(u"IntegrationCVpourSynchro"_qs, 0,
                        u"Fichier ni supprimé ni renommé : "_qs + chemin);
  };
  auto ecrireIndex = [&] {
    QSet<QString> nonEcrits;
    index.ecrire(&nonEcrits);
    // The lot's copies among the candidates' files (PJ/S<n>, beside the queue's folder) reach
    // the disk before their sources leave.
    QString causeSynchro;
    if (!enAttente.isEmpty() && !ModFicODBC::EstModeMySQL() &&
        !Systeme::SynchroniserDisque(dossier.absolutePath(), &causeSynchro))
      Systeme::LogError(u"IntegrationCVpourSynchro"_qs, 0, causeSynchro);
    for (const Integre &f : std::as_const(enAttente)) {
      if (!causeSynchro.isEmpty()) {
        Systeme::LogError(u"IntegrationCVpourSynchro"_qs, 0,
                          u"Documents non écrits sur le disque, fichier laissé dans la file pour "
                          "la prochaine intégration : "_qs +
                              f.chemin);
        if (refusees++ == 0) premiereCause = causeSynchro;
      } else if (f.numCV.isEmpty() || !nonEcrits.contains(f.numCV)) {
        retirer(f.chemin);
        ++integres;
      } else {
        Systeme::LogError(u"IntegrationCVpourSynchro"_qs, 0,
                          u"Index des mots non enregistré, fichier laissé dans la file pour la "
                          "prochaine intégration : "_qs +
                              f.chemin);
        ++laisses;
      }
    }
    enAttente.clear();
  };
  for (qsizetype i = 0; i < fichiers.size(); ++i) {
    const QFileInfo &fichier = fichiers.at(i);
    const QString chemin = fichier.absoluteFilePath();
    if (chemin.endsWith(u"old"_qs)) {
      QFile::remove(chemin);  // an earlier run's file that could not be deleted
      continue;
    }
    if (doc < docs.size() && docs.at(doc) == chemin) {
      if (doc >= prepares) {
        ModLectureFic::PreparerParLot(docs.mid(doc, kDocsParLot));
        prepares = doc + kDocsParLot;
      }
      ++doc;
    }
    Contexte ctx;
    ctx.FichierCourant = chemin;
    ctx.NomFichierCourant = fichier.fileName();
    ctx.Message = message;
    ctx.GarderEnFile = true;
    const QString texte = ModLectureFic::LireDocument(chemin);
    // The next file, when a PDF, is read by the reader's child while this one is analysed.
    if (i + 1 < fichiers.size() &&
        fichiers.at(i + 1).suffix().compare(u"pdf"_qs, Qt::CaseInsensitive) == 0)
      ModLectureFic::AnnoncerPdf(fichiers.at(i + 1).absoluteFilePath());
    const Resultat r = AnalyseCV(texte, false, ctx);
    if (r.EcritureRefusee.isEmpty()) bilan.compter(r);
    // A write the base or the disk refused: the file stays for the next run.
    if (!r.EcritureRefusee.isEmpty()) {
      Systeme::LogError(u"IntegrationCVpourSynchro"_qs, 0,
                        u"Candidat non enregistré ("_qs + r.EcritureRefusee +
                            u"), fichier laissé dans la file pour la prochaine intégration : "_qs +
                            chemin);
      if (refusees++ == 0) premiereCause = r.EcritureRefusee;
      continue;
    }
    // The candidate is there, its document is not: the next run, finding the candidate, stores
    // it among its files.
    if (r.DocumentNonStocke) {
      Systeme::LogError(u"IntegrationCVpourSynchro"_qs, 0,
                        u"Document non copié parmi ceux du candidat, fichier laissé dans la file "
                        "pour la prochaine intégration : "_qs +
                            chemin);
      if (refusees++ == 0)
        premiereCause = u"le document n'a pas pu être copié parmi ceux du candidat"_qs;
      continue;  // its words go to the index with the lot's
    }
    // Turned down and set aside: it leaves the queue only once its copy is there.
    if (r.Ecarte) {
      if (r.MisDeCote.isEmpty()) {
        Systeme::LogError(u"IntegrationCVpourSynchro"_qs, 0,
                          u"Fichier illisible non mis de côté, laissé dans la file : "_qs + chemin);
        ++nonMisDeCote;
        continue;
      }
      misDeCote = r.MisDeCote;
      ++ecartes;
    }
    Integre integre{chemin, r.NumCandidat > 0 ? QString::number(r.NumCandidat) : QString()};
    // A candidate already there, found again: the file may be one an earlier run left here
    // after its record and before its words, which go to the index now if they lack there.
    if (r.NumCandidat > 0 && !r.CVCree && !ModTamsrow::CompleterIndexCV(r.NumCandidat)) {
      Systeme::LogError(u"IntegrationCVpourSynchro"_qs, 0,
                        u"Index des mots non complété, fichier laissé dans la file pour la "
                        "prochaine intégration : "_qs +
                            chemin);
      ++laisses;
      continue;
    }
    enAttente << integre;
    // Every few CVs; at once when the lot waits for nothing (a file rejected, a duplicate
    // with all its words).
    if (index.enAttente() >= kCVParIndex || index.enAttente() == 0) ecrireIndex();
  }
  ecrireIndex();
  ModLectureFic::OublierLot();
  CompteRendu::Noter(bilan.texte(u"PJ/CVaIntegrer"_qs));
  if (laisses > 0)
    CompteRendu::Echec(QString::number(laisses) +
                       u" CV laissé(s) dans PJ/CVaIntegrer : index des mots non enregistré"_qs);
  if (refusees > 0) {
    const QString texte = QString::number(refusees) +
                          u" CV laissé(s) dans PJ/CVaIntegrer pour la prochaine intégration : "_qs +
                          premiereCause;
    CompteRendu::Echec(texte);
    Systeme::Annoncer(message, texte + u'.');
  }
  if (nonMisDeCote > 0)
    CompteRendu::Echec(QString::number(nonMisDeCote) +
                       u" fichier(s) illisible(s) laissé(s) dans PJ/CVaIntegrer : copie vers "_qs +
                       DossierIllisibles() + u" impossible"_qs);
  if (ecartes > 0) {
    const QString texte = QString::number(ecartes) +
                          u" fichier(s) illisible(s) ou sans CV retiré(s) de PJ/CVaIntegrer, mis "
                          "de côté dans "_qs +
                          misDeCote;
    CompteRendu::Noter(texte);
    Systeme::Annoncer(message, texte + u'.');
  }
  // A queue of many CVs grows the base's log: emptied for the next run.
  Fonctionnel::ReduireJournal();
  return integres;
}

int SupprInconsistantsODBC() {
  // Only where documents are rows of the base: elsewhere no company owns a Documents row and
  // every candidate would look inconsistent.
  if (!ModFicODBC::EstModeMySQL()) return 0;
  const QString sansDocument = QStringLiteral(
      "SELECT DISTINCT CV.NumSoc FROM CV INNER JOIN Societes S ON S.Num = CV.NumSoc "
      "WHERE S.Categorie = ? AND NOT EXISTS (SELECT 1 FROM Documents D WHERE D.NumSoc = "
      "CV.NumSoc) ORDER BY CV.NumSoc");
  const QString tropDeDocuments = QStringLiteral(
      "SELECT D.NumSoc FROM Documents D INNER JOIN Societes S ON S.Num = D.NumSoc "
      "WHERE S.Categorie = ? GROUP BY D.NumSoc HAVING COUNT(*) > 10 ORDER BY D.NumSoc");
  int supprimees = 0;
  // Upkeep of the whole base: its reads show no record, only the count of companies deleted.
  const Visibilite::Exemption e(Visibilite::LectureExempte::Maintenance);
  for (const QString &selection : {sansDocument, tropDeDocuments}) {
    QList<qint64> societes;
    for (const QVariantMap &l : Sql::lignes(selection, {u"CANDIDATS"_qs}))
      societes << l.value(u"NumSoc"_qs).toLongLong();
    for (qint64 n : societes) {
      if (n <= 0) continue;
      Sql::Transaction tx;
      const Filtre parSoc(u"NumSoc = ?"_qs, {n});
      // The company must still be a candidate's when its turn comes.
      bool ok = Sql::existe(u"SELECT 1 FROM Societes WHERE Num = ? AND Categorie = ?"_qs,
                            {n, u"CANDIDATS"_qs});
      ok = ok && Fiches::Evenements().supprimerTous(parSoc) >= 0;
      ok = ok && Fiches::Contacts().supprimerTous(parSoc) >= 0;
      ok = ok && Fiches::Candidats().supprimerTous(parSoc) >= 0;
      ok = ok && Fiches::Societes().supprimerTous(Filtre(u"Num = ?"_qs, {n})) > 0;
      if (ok && tx.valider()) ++supprimees;
      LiensFenetre::AfficherInfo(u"Suppr Doc0 "_qs + QString::number(n));
    }
  }
  return supprimees;
}

}  // namespace AssistImport
