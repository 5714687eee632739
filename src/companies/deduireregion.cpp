#include "companies/deduireregion.h"

#include <QStringList>

#include "common/chaines.h"

namespace ReglesCarte {

const QList<Lieu> &Dept() {
  static const QList<Lieu> lieux = [] {
    static const char *const items =
        "01;12;10,02;10;5,03;10;10,04;13;13,05;13;12,06;14;13,07;11;12,08;11;5,09;8;15,"
        "10;11;7,11;9;15,12;9;13,13;12;14,14;7;6,15;9;12,16;7;11,17;6;11,18;9;9,19;8;12,"
        "21;11;8,22;4;7,23;9;10,24;7;12,26;12;12,27;8;6,28;8;7,29;3;7,30;11;13,31;8;14,"
        "33;6;12,34;10;14,35;5;7,36;8;9,37;7;8,38;10;12,39;12;9,40;6;13,41;8;8,42;11;11,"
        "43;10;12,44;5;8,45;9;8,46;8;12,47;7;13,48;10;12,49;6;8,50;6;6,51;11;6,52;12;7,"
        "53;6;7,54;12;6,55;12;6,56;4;8,57;13;6,58;10;9,59;9;4,60;9;6,61;7;7,62;9;4,"
        "63;10;11,64;6;14,65;7;14,66;9;15,67;14;6,68;14;7,69;11;11,70;12;8,71;11;9,72;7;7,"
        "73;13;11,74;13;10,75;9;7,76;8;5,77;9;7,78;9;7,79;6;9,80;9;5,81;9;13,82;8;13,"
        "83;13;14,84;12;13,85;5;9,86;7;9,87;8;11,88;13;7,89;10;8,90;13;8,91;9;7,92;9;7,"
        "93;9;7,94;9;7,95;9;6,1G;5;2,1E;3;16,1S;14;10,1B;12;3,1R;20;12,1A;16;3,1I;18;16,"
        "CH;14;10,BE;11;4,WS;7;2,SW;7;2,LU;13;6";
    QList<Lieu> l;
    for (const QString &item : QString::fromLatin1(items).split(QLatin1Char(','))) {
      const QStringList p = item.split(QLatin1Char(';'));
      l << Lieu{p.at(0), p.at(1).toInt(), p.at(2).toInt()};
    }
    return l;
  }();
  return lieux;
}

QStringList ItemsDept() {
  QStringList items;
  for (const Lieu &l : Dept()) items << QStringLiteral("%1;%2;%3").arg(l.cle).arg(l.x).arg(l.y);
  return items;
}

Region DeduireRegion(const QString &cp, const QString &telephone, const QString &email,
                     const QString &siteWeb, const QString &ville) {
  Region r;
  QString cle = cp;
  cle.remove(QLatin1Char(' '));
  if (cle.size() != 5) cle.clear();
  if (cle.isEmpty()) {
    const QString t = TraitementChaines::NormaliserChaine(telephone).left(5);
    if (t == QLatin1String("00331"))
      cle = QStringLiteral("75");
    else if (t == QLatin1String("00334"))
      cle = QStringLiteral("69");
    else if (t == QLatin1String("00333"))
      cle = QStringLiteral("57");
    else if (t == QLatin1String("00335"))
      cle = QStringLiteral("33");
    const auto domaine = [&](const char *suffixe, const char *code) {
      const QString s = QString::fromLatin1(suffixe);
      if (email.right(3) == s || siteWeb.contains(s)) cle = QString::fromLatin1(code);
    };
    domaine(".ch", "CH");
    domaine(".uk", "WS");
    domaine(".lu", "LU");
    domaine(".be", "BE");
  }
  if (!cle.isEmpty()) {
    // A town field that begins with a number gives the key.
    if (const double n = TraitementChaines::NombreEnTete(ville); n > 0)
      cle = QString::number(n, 'g', 15);
    if (cle.startsWith(QLatin1String("F-")) && cle.size() > 3) cle = cle.mid(2);
    const QString tete = cle.left(2);
    for (const Lieu &l : Dept()) {
      if (l.cle != tete) continue;
      r.croix = true;
      r.x = l.x;
      r.y = l.y;
    }
  }
  r.cleCherchee = cle;
  r.cleRegion = cle.size() == 2 ? QString() : cle;
  return r;
}

}  // namespace ReglesCarte
