// The string builder, the lenient JSON reader and the JSON script evaluator.
#include <QtTest>

#include "common/constructeur.h"
#include "common/json.h"
#include "common/message.h"
#include "common/scriptjson.h"
#include "support/environnement.h"

namespace {
// Drives three pieces of shared code through Qt Test slots, which run in the order they are
// declared; a slot with a matching "_data" slot runs once per row. The builder slots edit a text
// and check its content, length and room after the edits. The reader slots parse a text, then
// compare the values with the fault text from ErreursAnalyse(), which describes the latest parse
// and so must be read before another one starts. The evaluator slots build an Environnement first,
// then run scripts and compare the output, the notice or the recorded message boxes.
const QString CRLF = QStringLiteral("\r\n");

// Parses a text and hands back its top-level object. It warns instead of using QVERIFY, because
// that macro returns without a value and cannot stand in a function that returns one. The caller's
// own comparisons then fail, and ErreursAnalyse() still holds the faults of this parse for it.
JSON::Dictionnaire objet(const QString &texte) {
  const QVariant v = JSON::AnalyserJSON(texte);
  if (!JSON::estDictionnaire(v)) qWarning() << "not an object:" << texte;
  return JSON::dictionnaire(v);
}
}  // namespace

class TstJson : public QObject {
  Q_OBJECT

 private slots:
  // --- string builder ---------------------------------------------------------
  void constructeurCroissance() {
    // A new builder reserves nothing. The first character takes a whole chunk, so one "a" moves
    // the capacity from 0 to 8192.
    cStringBuilder sb;
    QCOMPARE(sb.Length(), 0);
    QCOMPARE(sb.Capacity(), 0);
    QCOMPARE(sb.ChunkSize(), 8192);
    QCOMPARE(sb.toString(), QString());
    sb.Append(QStringLiteral("a"));
    QCOMPARE(sb.Capacity(), 8192);

    cStringBuilder grand;
    // One character more than a chunk: 8193 needs two chunks of 8192, hence 16384.
    grand.Append(QString(8193, QLatin1Char('x')));
    QCOMPARE(grand.Capacity(), 16384);
    QCOMPARE(grand.Length(), 8193);

    cStringBuilder petit;
    petit.setChunkSize(10);
    // 25 characters in chunks of 10 round up to 30.
    petit.Append(QString(25, QLatin1Char('y')));
    QCOMPARE(petit.Capacity(), 30);
    // AppendNL adds the text and then CR LF: 25 + 1 + 2 = 28 characters, which still fit in the 30
    // reserved, so the capacity must not move.
    petit.AppendNL(QStringLiteral("z"));
    QCOMPARE(petit.toString(), QString(25, QLatin1Char('y')) + QStringLiteral("z\r\n"));
    QCOMPARE(petit.Capacity(), 30);

    petit.TheString(QStringLiteral("abc"));
    QCOMPARE(petit.toString(), QStringLiteral("abc"));
    QCOMPARE(petit.Capacity(), 30);  // never shrunk by a replacement
    // An empty replacement is the exception to keeping the room: it gives the buffer back, and
    // capacity and length both return to 0.
    petit.TheString(QString());
    QCOMPARE(petit.Capacity(), 0);
    QCOMPARE(petit.Length(), 0);
  }

  void constructeurInsertionRetrait() {
    cStringBuilder sb;
    // With chunks of 4, "abcd" fills the first chunk exactly, so the next insertion has to grow
    // the buffer.
    sb.setChunkSize(4);
    sb.Append(QStringLiteral("abcd"));
    QVERIFY(sb.Insert(sb.Length(), QStringLiteral("ef")));  // at the end: appends
    QCOMPARE(sb.toString(), QStringLiteral("abcdef"));
    // Six characters in two chunks leave 2 free, and 10 are inserted. The total of 16 is exactly
    // four chunks, so growth must follow the size of the inserted text and not add a single chunk.
    QVERIFY(sb.Insert(1, QStringLiteral("0123456789")));  // longer than the spare room
    QCOMPARE(sb.toString(), QStringLiteral("a0123456789bcdef"));
    QCOMPARE(sb.Capacity(), 16);
    // Valid positions run from 0 to Length() inclusive. One step outside on either side returns
    // false and leaves the content as it was.
    QVERIFY(!sb.Insert(-1, QStringLiteral("x")));
    QVERIFY(!sb.Insert(sb.Length() + 1, QStringLiteral("x")));
    QCOMPARE(sb.toString(), QStringLiteral("a0123456789bcdef"));

    // Removing nothing at the very end is accepted, the counterpart of inserting at Length().
    QVERIFY(sb.Remove(sb.Length(), 0));
    QCOMPARE(sb.toString(), QStringLiteral("a0123456789bcdef"));
    // Takes out the ten digits at indexes 1 to 10 and closes the gap. The room stays at 16, since
    // a removal does not shrink the buffer.
    QVERIFY(sb.Remove(1, 10));
    QCOMPARE(sb.toString(), QStringLiteral("abcdef"));
    QCOMPARE(sb.Capacity(), 16);
    // Start 4 plus 3 gives 7, past the 6 characters present. The call is refused as a whole; it
    // does not remove the part that exists.
    QVERIFY(!sb.Remove(4, 3));  // reaches beyond the content
    QVERIFY(!sb.Remove(-1, 1));
    QVERIFY(!sb.Remove(0, -1));
    QCOMPARE(sb.toString(), QStringLiteral("abcdef"));
  }

  void constructeurRecherche() {
    cStringBuilder sb;
    sb.setChunkSize(8);
    sb.Append(QStringLiteral("abcabc"));
    // Positions returned by Find count from 1, which leaves 0 free to mean "not found": the first
    // "c" is at index 2 and gives 3. A start of 0 searches from the first character.
    QCOMPARE(sb.Find(QStringLiteral("c"), 0), 3);
    // From position 4 the first "c" is skipped and the second, the last character, gives 6, equal
    // to Length().
    QCOMPARE(sb.Find(QStringLiteral("c"), 4), sb.Length());
    // The search is case-sensitive unless told otherwise, so "C" is found only with the extra
    // argument of the next call.
    QCOMPARE(sb.Find(QStringLiteral("C"), 1), 0);
    QCOMPARE(sb.Find(QStringLiteral("C"), 1, Qt::CaseInsensitive), 3);
    // The spare room holds blanks: a match that would run into it is not found.
    QCOMPARE(sb.Find(QStringLiteral("c "), 1), 0);
    // Old characters left behind by a removal are not content either.
    sb.Remove(3, 3);
    // The content is now "abc". A search reading past the length could join its "c" to the old
    // "ab" behind it and report a match.
    QCOMPARE(sb.Find(QStringLiteral("cab"), 1), 0);
    // The start position also counts from 1: starting at 1 still finds a match on the first
    // character.
    QCOMPARE(sb.Find(QStringLiteral("abc"), 1), 1);
  }

  void constructeurHeapMinimize() {
    cStringBuilder sb;
    sb.setChunkSize(10);
    // 40 characters fill four chunks of 10 exactly, so the spare room after the removal comes from
    // the removal alone.
    sb.Append(QString(40, QLatin1Char('a')));
    sb.Remove(10, 30);  // used 10, room 40: three spare chunks
    sb.HeapMinimize();
    // The result is 20 and not 10: the chunk in use stays and one spare chunk is kept for later
    // appends.
    QCOMPARE(sb.Capacity(), 20);
    QCOMPARE(sb.toString(), QString(10, QLatin1Char('a')));
    sb.HeapMinimize();  // one spare chunk: nothing to give back
    QCOMPARE(sb.Capacity(), 20);
  }

  // --- JSON reader --------------------------------------------------------------
  void jsonInvalide_data() {
    // The top level must be an object or an array. A quoted text or a number is refused like an
    // empty text, even though each is a value the reader accepts inside an array.
    QTest::addColumn<QString>("texte");
    QTest::newRow("vide") << "";
    QTest::newRow("blancs") << "   \r\n\t ";
    QTest::newRow("texte") << "  \"abc\"";
    QTest::newRow("nombre") << "12";
  }
  void jsonInvalide() {
    QFETCH(QString, texte);
    // An invalid QVariant marks a text with nothing to read. This fault has neither position nor
    // line end, unlike those met once reading has begun.
    QVERIFY(!JSON::AnalyserJSON(texte).isValid());
    QCOMPARE(JSON::ErreursAnalyse(), QStringLiteral("Invalid JSON"));
  }

  void jsonTolerant() {
    // No commas, unquoted and apostrophe-quoted keys, brackets and comments as blanks.
    const JSON::Dictionnaire d = objet(QStringLiteral(
        "( { nom: 'Dupont' 'prenom' : \"Jean\" // fin de ligne\r\n"
        "  /* un * commentaire / avec */ \"age\": 42, \"taux\" : -1.5e2,"
        " \"n\":null \"ok\" : true, \"non\": false, \"cle avec blanc\": 1 } ) reste ignoré"));
    // None of the liberties taken in this text counts as a fault, nor do the words after the
    // closing parenthesis.
    QCOMPARE(JSON::ErreursAnalyse(), QString());
    // Keys come back in the order they were read, and blanks inside a quoted key are dropped: "cle
    // avec blanc" must be looked up as "cleavecblanc".
    QCOMPARE(d.cles(),
             (QStringList{"nom", "prenom", "age", "taux", "n", "ok", "non", "cleavecblanc"}));
    QCOMPARE(d.valeur("nom").toString(), QStringLiteral("Dupont"));
    QCOMPARE(d.valeur("prenom").toString(), QStringLiteral("Jean"));
    QCOMPARE(d.valeur("age").toLongLong(), 42);
    // The sign, the decimal part and the exponent are all read: -1.5e2 is -150.
    QCOMPARE(d.valeur("taux").toDouble(), -150.0);
    // A null still creates its key, as the list of keys above shows; estNull() tells such a value
    // from the others.
    QVERIFY(JSON::estNull(d.valeur("n")));
    QCOMPARE(d.valeur("ok"), QVariant(true));
    QCOMPARE(d.valeur("non"), QVariant(false));
    QCOMPARE(d.valeur("cleavecblanc").toInt(), 1);
  }

  void jsonTableauEtEchappements() {
    const QVariant v = JSON::AnalyserJSON(
        QStringLiteral("[true, null, \"\\u00e9\", 'l\\'a\"b', \"\\\\\\/\\t\\n\\r\\b\\f\\q\", "
                       "[1 2] {a:{b:'c'}}]"));
    QCOMPARE(JSON::ErreursAnalyse(), QString());
    const QVariantList l = v.toList();
    // Seven elements although no comma stands between "[1 2]" and the object after it.
    QCOMPARE(l.size(), 7);
    QCOMPARE(l[0], QVariant(true));
    QVERIFY(JSON::estNull(l[1]));
    QCOMPARE(l[2].toString(), QStringLiteral("é"));
    // An apostrophe-quoted string may hold a bare double quote, while its own delimiter has to be
    // escaped.
    QCOMPARE(l[3].toString(), QStringLiteral("l'a\"b"));
    // The known escapes become their characters. An unknown one loses just its backslash, so "\q"
    // gives "q".
    QCOMPARE(l[4].toString(), QStringLiteral("\\/\t\n\r\b\fq"));
    QCOMPARE(l[5].toList(), (QVariantList{qlonglong(1), qlonglong(2)}));
    const JSON::Dictionnaire a = JSON::dictionnaire(JSON::dictionnaire(l[6]).valeur("a"));
    QCOMPARE(a.valeur("b").toString(), QStringLiteral("c"));
  }

  void jsonDecimalPointQuelleQueSoitLaLangue() {
    Support::Environnement env;  // French locale: "," is the decimal separator
    // The default locale belongs to the whole process. German also writes a decimal comma, so a
    // reader that followed the locale would misread the point in 3599.5.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const JSON::Dictionnaire d = objet(QStringLiteral("{\"expires_in\": 3599.5, \"x\": 1}"));
    QCOMPARE(JSON::ErreursAnalyse(), QString());
    QCOMPARE(d.valeur("expires_in").toDouble(), 3599.5);
    // Sets a French default again, because the slots that follow run in the same process.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  }

  void jsonFautes_data() {
    // Each row gives a text, the exact fault text with its line end, and the keys kept. The keys
    // show where reading stopped, since what was read before the fault is not thrown away.
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("erreurs");
    QTest::addColumn<QStringList>("cles");
    // The second "a" stops the reading, so "b" is not reached.
    QTest::newRow("cle-en-double") << "{\"a\":1, \"a\":2, \"b\":3}"
                                   << "This key is already associated with an element of "
                                      "this collection: a\r\n"
                                   << QStringList{"a"};
    // The message quotes the last 20 characters of the text, which is why "une " is cut off. Both
    // keys were complete before the end and are kept.
    QTest::newRow("accolade-manquante") << "{\"a\":1, \"b\": \"une valeur assez longue\""
                                        << "Missing '}': valeur assez longue\"\r\n"
                                        << QStringList{"a", "b"};
    // "1-2-" is gathered as one number and then fails to convert. The fault names the key, and the
    // key is not added.
    QTest::newRow("nombre-invalide") << "{\"a\":1, \"b\": 1-2-, \"c\":3}"
                                     << "Type mismatch: b\r\n"
                                     << QStringList{"a"};
    // The words true and false are recognised in lower case; a capital "T" falls through to the
    // number reader, which explains the message.
    QTest::newRow("majuscule-lue-comme-nombre") << "{\"a\":1, \"b\": True}"
                                                << "Type mismatch: b\r\n"
                                                << QStringList{"a"};
    // Positions count from 1, so the "t" of "tru" is at 14. Unlike a bad number, a bad boolean
    // leaves its key in the object.
    QTest::newRow("booleen-invalide") << "{\"a\":1, \"b\": tru, \"c\":3}"
                                      << "Invalid Boolean at position 14 : tru, \"c\":3}\r\n"
                                      << QStringList{"a", "b"};
    QTest::newRow("null-invalide") << "{\"a\": nul}"
                                   << "Invalid null value at position 7 : nul}\r\n"
                                   << QStringList{"a"};
    // The position is that of the character found where the colon was expected, here the "1" in
    // sixth place. The key has already been stored.
    QTest::newRow("cle-sans-deux-points") << "{\"a\" 1}"
                                          << "Invalid Key at position 6 : a\r\n"
                                          << QStringList{"a"};
    // A fault inside a nested object ends the reading of the levels around it.
    QTest::newRow("faute-imbriquee") << "{\"a\":{\"x\":1 \"x\":2}, \"b\":4}"
                                     << "This key is already associated with an element of "
                                        "this collection: x\r\n"
                                     << QStringList{"a"};
  }
  void jsonFautes() {
    QFETCH(QString, texte);
    QFETCH(QString, erreurs);
    QFETCH(QStringList, cles);
    // The top-level value stays an object in every row, so objet() gives no warning here despite
    // the faults.
    const JSON::Dictionnaire d = objet(texte);
    QCOMPARE(JSON::ErreursAnalyse(), erreurs);
    QCOMPARE(d.cles(), cles);
  }

  void jsonFautesTableau() {
    QVariantList l = JSON::AnalyserJSON(QStringLiteral("[1, 2, 3")).toList();
    // A number that ends the text is not converted.
    QCOMPARE(l.size(), 3);
    // The third element holds its place in the list but carries an invalid value.
    QVERIFY(!l[2].isValid());
    // The text is shorter than the 20 characters a message quotes, so it appears whole.
    QCOMPARE(JSON::ErreursAnalyse(), QStringLiteral("Missing ']': [1, 2, 3\r\n"));

    // A lone minus sign cannot be converted and ends the array, with just the 1 kept. An array has
    // no key to name, so the message shows the text that follows the sign.
    l = JSON::AnalyserJSON(QStringLiteral("[1, -, 3]")).toList();
    QCOMPARE(l.size(), 1);
    QCOMPARE(JSON::ErreursAnalyse(), QStringLiteral("Type mismatch: , 3]\r\n"));

    // A string left open at the end returns its characters without fault.
    l = JSON::AnalyserJSON(QStringLiteral("[\"ouvert")).toList();
    QCOMPARE(l.value(0).toString(), QStringLiteral("ouvert"));
    QCOMPARE(JSON::ErreursAnalyse(), QStringLiteral("Missing ']': [\"ouvert\r\n"));

    // Never a loop on a character no reader takes.
    l = JSON::AnalyserJSON(QStringLiteral("[fx, fx, fx]")).toList();
    // The leading "f" picks the boolean reader. Its fault leaves one element and stops the array,
    // so the two other "fx" are not read.
    QCOMPARE(l.size(), 1);
    QVERIFY(JSON::ErreursAnalyse().startsWith(QStringLiteral("Invalid Boolean at position 2")));

    // A fresh reading forgets the faults of the one before.
    JSON::AnalyserJSON(QStringLiteral("[]"));
    QCOMPARE(JSON::ErreursAnalyse(), QString());
  }

  void jsonLongueChaine() {
    // Far longer than the builder's default chunk of 8192, to show that a long string is returned
    // without loss.
    const QString longue(100000, QLatin1Char('z'));
    const QVariantList l = JSON::AnalyserJSON(QStringLiteral("[\"") + longue + "\"]").toList();
    QCOMPARE(l.value(0).toString(), longue);
  }

  // A text nested past any real answer stops at the depth limit with one fault line,
  // keeping what it read, instead of running the reader off the end of its stack.
  void jsonImbricationProfonde_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("erreurs");
    // 513 brackets are accepted, the top one and 512 inside it; the fault falls on the next, at
    // position 514.
    QTest::newRow("tableaux") << QString(200000, QLatin1Char('['))
                              << "Nesting too deep at position 514\r\n";
    QString objets;
    for (int i = 0; i < 50000; ++i) objets += QStringLiteral("{\"a\":");
    // Each level takes the five characters {"a": so 513 levels fill 2565 characters and the
    // refused brace is at 2566.
    QTest::newRow("objets") << objets << "Nesting too deep at position 2566\r\n";
    // 512 levels inside the top one are still read whole.
    QTest::newRow("limite") << QString(513, QLatin1Char('[')) + QString(513, QLatin1Char(']'))
                            << QString();
  }
  void jsonImbricationProfonde() {
    QFETCH(QString, texte);
    QFETCH(QString, erreurs);
    QVariant v = JSON::AnalyserJSON(texte);
    QCOMPARE(JSON::ErreursAnalyse(), erreurs);
    int niveaux = 0;
    // Walks down through the first element or the key "a". An empty array yields an invalid value
    // through value(0), which ends the loop without reading out of range.
    while (v.isValid() && (JSON::estTableau(v) || JSON::estDictionnaire(v))) {
      ++niveaux;
      v = JSON::estTableau(v) ? v.toList().value(0) : JSON::dictionnaire(v).valeur("a");
    }
    // The same depth is expected in all three rows: the two cut texts keep every level above the
    // cut, and the last one is complete.
    QCOMPARE(niveaux, 513);
  }

  // --- script evaluator ------------------------------------------------------------
  void scriptSimple_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("sortie");
    // The outputs of the elements of the outer array are joined without separator; a lone text is
    // its own output.
    QTest::newRow("texte") << "[\"bonjour\"]"
                           << "bonjour";
    QTest::newRow("null") << "[null]"
                          << "null";
    QTest::newRow("plusieurs") << "[\"a\", null, \"b\"]"
                               << "anullb";
    // "set" produces no output of its own, so the result is just what "get" reads back.
    QTest::newRow("set-get") << "[{\"set\":{\"name\":\"v\",\"value\":\"x1\"}},"
                                "{\"get\":{\"name\":\"v\",\"default\":\"d\"}}]"
                             << "x1";
    QTest::newRow("get-defaut") << "[{\"get\":{\"name\":\"jamais\",\"default\":\"d\"}}]"
                                << "d";
    // Both the operator name and the compared values ignore case: "EQ" works as "eq", and "Abc"
    // equals "aBC".
    QTest::newRow("if-eq-casse") << "[{\"if\":{\"type\":\"EQ\",\"value1\":\"Abc\","
                                    "\"value2\":\"aBC\",\"true\":\"oui\",\"false\":\"non\"}}]"
                                 << "oui";
    QTest::newRow("if-gt") << "[{\"if\":{\"type\":\"gt\",\"value1\":\"b\",\"value2\":\"a\","
                              "\"true\":\"oui\",\"false\":\"non\"}}]"
                           << "oui";
    QTest::newRow("if-lt-faux") << "[{\"if\":{\"type\":\"lt\",\"value1\":\"b\",\"value2\":\"a\","
                                   "\"true\":\"oui\",\"false\":\"non\"}}]"
                                << "non";
    QTest::newRow("if-gte-egal") << "[{\"if\":{\"type\":\"gte\",\"value1\":\"a\","
                                    "\"value2\":\"a\",\"true\":\"oui\",\"false\":\"non\"}}]"
                                 << "oui";
    // An unknown operator takes the false branch, even here where the two values do differ.
    QTest::newRow("if-type-inconnu") << "[{\"if\":{\"type\":\"ne\",\"value1\":\"a\","
                                        "\"value2\":\"b\",\"true\":\"oui\",\"false\":\"non\"}}]"
                                     << "non";
    QTest::newRow("switch-defaut") << "[{\"switch\":{\"case\":\"z\",\"default\":\"def\","
                                      "\"items\":[{\"case\":\"a\",\"return\":\"A\"}]}}]"
                                   << "def";
    // Cases are compared without regard to case and the first match wins, so "B" gives "B1" and
    // the second "b" item is not used.
    QTest::newRow("switch-premier") << "[{\"switch\":{\"case\":\"B\",\"default\":\"def\","
                                       "\"items\":[{\"case\":\"a\",\"return\":\"A\"},"
                                       "{\"case\":\"b\",\"return\":\"B1\"},"
                                       "{\"case\":\"b\",\"return\":\"B2\"}]}}]"
                                    << "B1";
    // A command the evaluator does not know becomes a tag: its name in capitals, then the argument
    // values joined by commas, with their keys dropped.
    QTest::newRow("autre-commande") << "[{\"Fusion\":{\"x\":1,\"y\":2}}]"
                                    << "<%FUSION(1,2)%>";
    QTest::newRow("autre-commande-texte") << "[{\"code\":\"NOM\"}]"
                                          << "<%CODE(NOM)%>";
    QTest::newRow("return") << "[{\"return\":\"r\"}]"
                            << "r";
    // An inner array is evaluated like the outer one, and numbers and booleans are written as
    // text.
    QTest::newRow("nombre-booleen") << "[[1.5, true, false, 7]]"
                                    << "1.5truefalse7";
    QTest::newRow("objet-au-sommet") << "{\"return\":\"r\"}"
                                     << "r";
    // "if" needs an object. Given a text it yields nothing, and the next element still runs.
    QTest::newRow("arguments-mauvais-genre") << "[{\"if\":\"x\"}, \"fin\"]"
                                             << "fin";
  }
  void scriptSimple() {
    QFETCH(QString, script);
    QFETCH(QString, sortie);
    Support::Environnement env;
    Systeme::RepondeurEnregistreur repondeur;
    cJSONScript s;
    QCOMPARE(s.Eval(script).valeur, sortie);
    // No row may open a message box, including those with an unknown operator or arguments of the
    // wrong kind.
    QCOMPARE(repondeur.nombre(), 0);
  }

  void scriptVariablesGardees() {
    Support::Environnement env;
    cJSONScript s;
    QCOMPARE(
        s.Eval(QStringLiteral("[{\"set\":{\"name\":\"v\",\"value\":{\"return\":\"1\"}}}]")).valeur,
        QString());
    // Variables live in the evaluator object and outlast an Eval() call. The value given was
    // itself a command, and what is read back is its output "1".
    QCOMPARE(s.Eval(QStringLiteral("[{\"get\":{\"name\":\"v\"}}]")).valeur, QStringLiteral("1"));
    // A second evaluator starts with no variables, so the default is returned.
    cJSONScript autre;
    QCOMPARE(autre.Eval(QStringLiteral("[{\"get\":{\"name\":\"v\",\"default\":\"vide\"}}]")).valeur,
             QStringLiteral("vide"));
  }

  void scriptAlerteEtSaisie() {
    Support::Environnement env;
    Systeme::RepondeurEnregistreur repondeur;
    QStringList demandes;
    // The input function is set for the class, not for one evaluator, and this one holds
    // references to locals of the slot. It records the prompt, the title and the default in that
    // order.
    cJSONScript::DefinirSaisie(
        [&](const QString &invite, const QString &titre, const QString &defaut) {
          demandes << invite << titre << defaut;
          return QStringLiteral("tapé");
        });
    // The window that runs a script gives the message box for its alerts.
    cJSONScript s(Systeme::AnnonceParMessage());
    const QString sortie =
        s.Eval(QStringLiteral(
                   "[{\"alert\":{\"message\":\"Attention\"}}, "
                   "{\"input\":{\"prompt\":\"Votre nom ?\",\"title\":\"Nom\",\"default\":\"X\"}}]"))
            .valeur;
    // Unbinds the function before its captured locals go out of scope, and prepares the case
    // without an input box below.
    cJSONScript::DefinirSaisie({});
    // The alert adds nothing to the output; the typed text is all there is.
    QCOMPARE(sortie, QStringLiteral("tapé"));
    QCOMPARE(repondeur.textes(), QStringList{QStringLiteral("Attention")});
    QCOMPARE(repondeur.questions(), QList<bool>{false});
    QCOMPARE(demandes, (QStringList{"Votre nom ?", "Nom", "X"}));
    // Without an input box bound the proposed value stands as typed, and no box opens.
    QCOMPARE(s.Eval(QStringLiteral("[{\"input\":{\"prompt\":\"Votre nom ?\",\"default\":\"X\"}}]"))
                 .valeur,
             QStringLiteral("X"));
    // The count is still the one alert: asking for input did not fall back on a message box.
    QCOMPARE(repondeur.nombre(), 1);
  }

  void scriptInvalide() {
    Support::Environnement env;
    Systeme::RepondeurEnregistreur repondeur;
    cJSONScript s;
    // The fault is returned, for the caller to show; the script shows nothing.
    Systeme::AvisValeur<QString> r = s.Eval(QStringLiteral("pas du json"));
    QCOMPARE(r.valeur, QString());
    QVERIFY(!r.avis.ok);
    QCOMPARE(r.avis.message, QStringLiteral("Invalid JSON"));
    // The first element is good, but a fault anywhere in the text means no element is run: the
    // value is empty, not "a".
    r = s.Eval(QStringLiteral("[\"a\", {\"b\":1 \"b\":2}]"));
    QCOMPARE(r.valeur, QString());
    QVERIFY(!r.avis.ok);
    QVERIFY(r.avis.message.endsWith(QStringLiteral(": b\r\n")));
    QCOMPARE(repondeur.nombre(), 0);
  }

  void scriptNombreAvecPoint() {
    Support::Environnement env;  // French locale writes 1,5
    cJSONScript s;
    QCOMPARE(s.ExecCommand(QVariant(1.5)), QStringLiteral("1.5"));
    // An invalid value gives an empty text, unlike a JSON null, which is written "null".
    QCOMPARE(s.ExecCommand(QVariant()), QString());
  }

  void scriptProfondeur() {
    Support::Environnement env;
    // Wraps the text "x" in the given number of arrays, then in the script's own outer array: 2
    // gives [[["x"]]].
    auto imbrique = [](int niveaux) {
      QString t = QStringLiteral("\"x\"");
      for (int i = 0; i < niveaux; ++i) t = QLatin1Char('[') + t + QLatin1Char(']');
      return QLatin1Char('[') + t + QLatin1Char(']');
    };
    cJSONScript s;
    // The element itself is level 1; the text inside the 41st array is level 42.
    QCOMPARE(s.Eval(imbrique(40)).valeur, QStringLiteral("x"));
    // The error comes back as the output of the element that is too deep, in the place where "x"
    // would have been.
    QCOMPARE(s.Eval(imbrique(41)).valeur, QStringLiteral("ERROR: Nesting level exceeded."));
    // The levels above the cut go on.
    QCOMPARE(s.Eval(QLatin1Char('[') + imbrique(41).mid(1).chopped(1) + QStringLiteral(",\"y\"]"))
                 .valeur,
             QStringLiteral("ERROR: Nesting level exceeded.y"));
  }
};

// Supplies main() and runs the slots. The generated moc source is included after it because a
// Q_OBJECT class defined in a .cpp file must be complete before that code is compiled.
QTEST_MAIN(TstJson)
#include "tst_json.moc"
