#!/usr/bin/env python3
"""Builds the help archive (an MHTML file) from the help pages of a folder.

generer_aide.py <pages folder> <archive>

The first page is accueil.html. Every local link and picture must name a file of the
folder and every page must be reachable from the first one, else the build fails.
"""
import email.policy
import os
import sys
from email import encoders
from email.mime.base import MIMEBase
from email.mime.multipart import MIMEMultipart
from email.mime.text import MIMEText
from html.parser import HTMLParser
from urllib.parse import unquote, urldefrag, urlsplit

BASE = "file:///aidezel5/"
PREMIERE = "accueil.html"
TYPES = {
    ".html": ("text", "html"),
    ".css": ("text", "css"),
    ".svg": ("image", "svg+xml"),
    ".png": ("image", "png"),
    ".jpg": ("image", "jpeg"),
}


class Liens(HTMLParser):
    def __init__(self):
        super().__init__()
        self.cibles = []

    def handle_starttag(self, tag, attrs):
        for nom, valeur in attrs:
            if nom in ("href", "src") and valeur:
                self.cibles.append(valeur)


def cibles_locales(texte):
    analyse = Liens()
    analyse.feed(texte)
    for cible in analyse.cibles:
        adresse, _ = urldefrag(cible)
        if not adresse or urlsplit(adresse).scheme:
            continue
        yield unquote(adresse)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: generer_aide.py <dossier des pages> <archive>")
    source, archive = sys.argv[1], sys.argv[2]
    noms = sorted(n for n in os.listdir(source) if os.path.splitext(n)[1].lower() in TYPES)
    if PREMIERE not in noms:
        sys.exit(f"generer_aide: {PREMIERE} manque dans {source}")
    noms.remove(PREMIERE)
    pages = [PREMIERE] + [n for n in noms if n.endswith(".html")]
    autres = [n for n in noms if not n.endswith(".html")]

    erreurs = []
    liens = {}
    for page in pages:
        with open(os.path.join(source, page), encoding="utf-8") as f:
            liens[page] = list(cibles_locales(f.read()))
        for cible in liens[page]:
            if cible not in pages and cible not in autres:
                erreurs.append(f"{page}: lien vers {cible} absent")
    vues, a_voir = set(), [PREMIERE]
    while a_voir:
        page = a_voir.pop()
        if page in vues:
            continue
        vues.add(page)
        a_voir.extend(c for c in liens.get(page, []) if c in pages)
    erreurs += [f"{p}: page inaccessible depuis {PREMIERE}" for p in pages if p not in vues]
    if erreurs:
        sys.exit("generer_aide:\n  " + "\n  ".join(erreurs))

    racine = MIMEMultipart("related", type="text/html", boundary="----=_Partie_Aide_Tamsrow")
    racine["Subject"] = "Tamsrow - Manuel d'utilisation en ligne"
    for nom in pages + autres:
        principal, secondaire = TYPES[os.path.splitext(nom)[1].lower()]
        with open(os.path.join(source, nom), "rb") as f:
            contenu = f.read()
        if principal == "text":
            partie = MIMEText(contenu.decode("utf-8"), secondaire, "utf-8")
        else:
            partie = MIMEBase(principal, secondaire)
            partie.set_payload(contenu)
            encoders.encode_base64(partie)
        partie["Content-Location"] = BASE + nom
        racine.attach(partie)

    os.makedirs(os.path.dirname(os.path.abspath(archive)), exist_ok=True)
    provisoire = archive + ".tmp"
    with open(provisoire, "wb") as f:
        f.write(racine.as_bytes(policy=email.policy.SMTP))
    os.replace(provisoire, archive)


if __name__ == "__main__":
    main()
