#!/usr/bin/python3
"""SMTP server for the tests. Every accepted message is written to the spool, once per
box it belongs to: boites/d_<domain> for each recipient domain, and boites/c_<login>
when the client authenticated. A message is <id>.eml (raw data) and <id>.json (envelope:
"de", "a", "compte", "eml"); the .json appears last. Accounts are files
comptes/<login> holding the password; sending without AUTH is accepted too. Recipients
whose local part starts with "refuse" are refused with 550 5.1.1, in a real server's words.

Two more listeners serve the same spool over TLS, with a certificate for 127.0.0.1 made at
start (tls/certificat.pem, which clients trust as their only authority): implicit TLS
(its port in port_tls) and plain SMTP that requires STARTTLS (port_starttls)."""

import asyncio
import itertools
import json
import os
import ssl
import time

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

import commun

compteur = itertools.count(1)


def texte(valeur):
    if isinstance(valeur, bytes):
        return valeur.decode("utf-8", "replace")
    return valeur or ""


class Authentification:
    def __init__(self, dossier):
        self.comptes = os.path.join(dossier, "comptes")

    def __call__(self, server, session, envelope, mechanism, auth_data):
        if not isinstance(auth_data, LoginPassword):
            return AuthResult(success=False, handled=False)
        login = texte(auth_data.login)
        attendu = commun.mot_de_passe(self.comptes, login)
        if attendu is None or auth_data.password != attendu:
            return AuthResult(success=False, handled=False)
        return AuthResult(success=True, auth_data=login)


class Spool:
    def __init__(self, dossier):
        self.boites = os.path.join(dossier, "boites")
        os.makedirs(self.boites, exist_ok=True)

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        # Worded as real servers word it: the client must make its own French of it.
        if address.split("@", 1)[0].lower().startswith("refuse"):
            return "550 5.1.1 <%s>: Recipient address rejected: User unknown" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        boites = []
        for adresse in envelope.rcpt_tos:
            domaine = commun.nom_sur(adresse.rsplit("@", 1)[-1].lower()) if "@" in adresse else None
            if domaine and "d_" + domaine not in boites:
                boites.append("d_" + domaine)
        compte = session.auth_data if session.authenticated else None
        if compte:
            boites.append("c_" + compte)
        ident = "%020d-%06d" % (time.time_ns(), next(compteur))
        donnees = envelope.original_content or b""
        enveloppe = json.dumps({"de": texte(envelope.mail_from),
                                "a": [texte(a) for a in envelope.rcpt_tos],
                                "compte": compte, "eml": ident + ".eml"}).encode()
        for boite in boites:
            dossier = os.path.join(self.boites, boite)
            os.makedirs(dossier, exist_ok=True)
            commun.ecrire_atomique(os.path.join(dossier, ident + ".eml"), donnees)
            commun.ecrire_atomique(os.path.join(dossier, ident + ".json"), enveloppe)
        return "250 Message accepted for delivery"


def contexte_tls(dossier):
    """A server context with a fresh self-signed certificate for 127.0.0.1."""
    certificat, cle = commun.certificat_tls(dossier)
    contexte = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    contexte.load_cert_chain(certificat, cle)
    return contexte


def main():
    args = commun.arguments(__doc__)
    commun.arret_propre()
    os.makedirs(os.path.join(args.dossier, "comptes"), exist_ok=True)
    spool = Spool(args.dossier)
    authentification = Authentification(args.dossier)
    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)

    def protocole(**options):
        return SMTP(spool, hostname="tamsrow-test", ident="Tamsrow test SMTP",
                    enable_SMTPUTF8=True, auth_require_tls=False,
                    authenticator=authentification, loop=loop, **options)

    tls = contexte_tls(args.dossier)
    implicite = loop.run_until_complete(loop.create_server(protocole, args.hote, 0, ssl=tls))
    starttls = loop.run_until_complete(loop.create_server(
        lambda: protocole(tls_context=tls, require_starttls=True), args.hote, 0))
    for nom, s in (("port_tls", implicite), ("port_starttls", starttls)):
        commun.annoncer_port(args.dossier, s.sockets[0].getsockname()[1], nom)
    serveur = loop.run_until_complete(loop.create_server(protocole, args.hote, 0))
    commun.annoncer_port(args.dossier, serveur.sockets[0].getsockname()[1])
    loop.run_forever()


if __name__ == "__main__":
    main()
