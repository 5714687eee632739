#!/usr/bin/python3
"""HTTP server for the tests: web pages and the stand-ins of outside web services.
Every path starts with a prefix that one test owns: /<prefix>/rest. The test creates the
folder <prefix>/ and puts its answers in <prefix>/reponses/*.json:
  {"chemin": "/rest", "methode": "GET" or "", "statut": 200,
   "entetes": [["Content-Type", "text/html"], ...], "corps": "<base64>"}
"chemin" ending in "*" matches every path that starts with what precedes it; a "chemin"
holding "?" is compared with the query string too, otherwise the query is ignored. Among
the answers that match, taken in file name order, the first one not served yet answers;
once all were served, the last one keeps answering. Each request is recorded, before it
is answered, in <prefix>/requetes/*.json:
  {"methode": "POST", "chemin": "/rest?query", "entetes": [[name, value], ...],
   "corps": "<base64>"}
A request for an unknown prefix or with no matching answer gets 404."""

import base64
import json
import os
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

import commun

verrou = threading.Lock()
numero_requete = 0
servies = {}  # answer file -> times served


def corps_requete(gestionnaire):
    if "chunked" in gestionnaire.headers.get("Transfer-Encoding", "").lower():
        morceaux = []
        while True:
            taille = int(gestionnaire.rfile.readline().split(b";")[0].strip() or b"0", 16)
            if taille == 0:
                while gestionnaire.rfile.readline() not in (b"\r\n", b"\n", b""):
                    pass
                return b"".join(morceaux)
            morceaux.append(gestionnaire.rfile.read(taille))
            gestionnaire.rfile.readline()
    longueur = int(gestionnaire.headers.get("Content-Length") or 0)
    return gestionnaire.rfile.read(longueur) if longueur > 0 else b""


def correspond(reponse, methode, cible):
    attendue = (reponse.get("methode") or "").upper()
    if attendue and attendue != methode:
        return False
    chemin = reponse.get("chemin") or "/"
    compare = cible if "?" in chemin else cible.split("?", 1)[0]
    if chemin.endswith("*"):
        return compare.startswith(chemin[:-1])
    return compare == chemin


def choisir(dossier, methode, cible):
    reponses = os.path.join(dossier, "reponses")
    try:
        fichiers = sorted(f for f in os.listdir(reponses) if f.endswith(".json"))
    except OSError:
        return None
    candidates = []
    for nom in fichiers:
        chemin = os.path.join(reponses, nom)
        try:
            with open(chemin, encoding="utf-8") as f:
                reponse = json.load(f)
        except (OSError, ValueError):
            continue
        if correspond(reponse, methode, cible):
            candidates.append((chemin, reponse))
    if not candidates:
        return None
    with verrou:
        for chemin, reponse in candidates:
            if servies.get(chemin, 0) == 0:
                servies[chemin] = 1
                return reponse
        chemin, reponse = candidates[-1]
        servies[chemin] = servies.get(chemin, 0) + 1
        return reponse


class Gestionnaire(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "TamsrowTest/1.0"
    racine = ""

    def traiter(self):
        global numero_requete
        corps = corps_requete(self)
        fin = len(self.path)
        for separateur in "/?":
            position = self.path.find(separateur, 1)
            if position != -1:
                fin = min(fin, position)
        prefixe = commun.nom_sur(self.path[1:fin]) if self.path.startswith("/") else None
        dossier = os.path.join(self.racine, prefixe) if prefixe else None
        if not dossier or not os.path.isdir(dossier):
            self.envoyer(404, [["Content-Type", "text/plain; charset=utf-8"]], b"Prefixe inconnu\n")
            return
        reste = self.path[fin:]
        cible = reste if reste.startswith("/") else "/" + reste
        with verrou:
            numero_requete += 1
            numero = numero_requete
        requetes = os.path.join(dossier, "requetes")
        os.makedirs(requetes, exist_ok=True)
        trace = {"methode": self.command, "chemin": cible,
                 "entetes": [[k, v] for k, v in self.headers.items()],
                 "corps": base64.b64encode(corps).decode()}
        commun.ecrire_atomique(os.path.join(requetes, "%08d.json" % numero),
                               json.dumps(trace).encode())
        reponse = choisir(dossier, self.command, cible)
        if reponse is None:
            self.envoyer(404, [["Content-Type", "text/plain; charset=utf-8"]], b"Aucune reponse\n")
            return
        self.envoyer(int(reponse.get("statut") or 200), reponse.get("entetes") or [],
                     base64.b64decode(reponse.get("corps") or ""))

    def envoyer(self, statut, entetes, corps):
        self.send_response(statut)
        for nom, valeur in entetes:
            if nom.lower() != "content-length":
                self.send_header(nom, valeur)
        self.send_header("Content-Length", str(len(corps)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(corps)

    do_GET = do_POST = do_PUT = do_PATCH = do_DELETE = do_HEAD = do_OPTIONS = traiter


def main():
    args = commun.arguments(__doc__)
    commun.arret_propre()
    os.makedirs(args.dossier, exist_ok=True)
    Gestionnaire.racine = os.path.join(args.dossier, "prefixes")
    os.makedirs(Gestionnaire.racine, exist_ok=True)
    serveur = ThreadingHTTPServer((args.hote, 0), Gestionnaire)
    serveur.daemon_threads = True
    commun.annoncer_port(args.dossier, serveur.server_address[1])
    serveur.serve_forever()


if __name__ == "__main__":
    main()
