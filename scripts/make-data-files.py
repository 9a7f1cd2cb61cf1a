#!/usr/bin/env python3
"""Writes the data files Brevant is delivered with, from the public source tables in
scripts/data-sources/ (see data/README.md for every choice made here):

  data/Country Register.Dat   every assigned ITU MID with the country's option bits
  data/Contacts.Dat           the registration authorities by MID
  data/Brands.Dat             the brands and their owners

Run it from anywhere; it rewrites the three files. Commit them together with this script.
"""

import csv
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = os.path.join(HERE, "data-sources")
DATA = os.path.join(HERE, "..", "data")

# --- Country register -----------------------------------------------------------------------

# PetrelProtocols: C/S serial (1), MMSI (2) and radio call sign (4) for every flag; bit 3 and the
# national serialised protocol number (bits 4-7) where a national protocol applies.
PETREL_ALL = 0x1 | 0x2 | 0x4
NATIONAL_SERIALISED = 0x8
PETREL_NATIONAL = {232: 1, 366: 2, 316: 3}  # UK MPT1259, US RTCM, CANADA TP4522

# FulmarProtocols bits.
MMSI_USER, MMSI_STD, MMSI_SHORT = 0x1, 0x2, 0x4
CS_USER, CS_STD, CS_SHORT = 0x8, 0x10, 0x20
CALLSIGN_USER = 0x40
CS_NATIONAL = 0x80
SERIALISED_ONLY = 0x8000
MMSI_DEFAULT_STD = 0x40000
CS_DEFAULT_USER = 0x100000
CS_DEFAULT_STD = 0x200000
CALLSIGN_DEFAULT_USER = 0x800000


def selector(value):
    return value << 9


def country_class(mid):
    """Sweep class by the MID's region (first digit): Europe and Africa 1 ("D"), the
    Americas 2 ("U"), Asia and Oceania 0 ("O")."""
    return {2: 1, 6: 1, 3: 2, 7: 2, 4: 0, 5: 0}[mid // 100]


STANDARD = (MMSI_USER | MMSI_STD | MMSI_SHORT | CS_USER | CS_STD | CS_SHORT | CALLSIGN_USER
            | MMSI_DEFAULT_STD | CS_DEFAULT_STD | CALLSIGN_DEFAULT_USER)
# Norway: the C/S serial protocol with the national location protocol 1 (fixed accuracy).
NATIONAL_LOCATION = (MMSI_USER | MMSI_STD | MMSI_SHORT | CALLSIGN_USER | CS_NATIONAL | selector(1)
                     | MMSI_DEFAULT_STD | CALLSIGN_DEFAULT_USER)
# Canada: only the C/S serial protocol with the derived serial number, user location.
SERIALISED_ONLY_WORD = CS_USER | selector(63) | SERIALISED_ONLY | CS_DEFAULT_USER
FULMAR_SPECIAL = {257: NATIONAL_LOCATION, 316: SERIALISED_ONLY_WORD}

# The USA's serial protocols program 366, the MID US-coded beacons carry: 366 is the USA's
# country record and its other MIDs (338, the source's main MID, among them) point to it.
PRIMARY_MOVED = {338: 366}
# A name the flag list can show in one line.
NAME_OVERRIDE = {306: "Netherlands Caribbean"}


def load_mids():
    with open(os.path.join(SOURCES, "mid.csv"), newline="") as f:
        rows = list(csv.DictReader(f))
    primary_of = {}
    for row in rows:
        primary = int(row["primary_mid"])
        primary_of[int(row["mid"])] = PRIMARY_MOVED.get(primary, primary)
    by_mid = {int(r["mid"]): r for r in rows}
    return by_mid, primary_of


def quoted(text):
    assert '"' not in text, text
    return '"' + text + '"'


def write_register(by_mid, primary_of):
    countries = sorted(m for m in by_mid if primary_of[m] == m)
    aliases = sorted(m for m in by_mid if primary_of[m] != m)
    lines = []
    for mid in countries:
        row = by_mid[mid]
        petrel = PETREL_ALL
        if mid in PETREL_NATIONAL:
            petrel |= NATIONAL_SERIALISED | (PETREL_NATIONAL[mid] << 4)
        fulmar = FULMAR_SPECIAL.get(mid, STANDARD) | (country_class(mid) << 25)
        name = NAME_OVERRIDE.get(mid, row["short_name"])
        lines.append(f"{quoted(name)},{quoted(row['iso3'])},{mid},{petrel},{fulmar}")
    for mid in aliases:
        lines.append(f'"*","*",{mid},{primary_of[mid]},0')
    with open(os.path.join(DATA, "Country Register.Dat"), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    return countries, aliases


# --- Contacts ---------------------------------------------------------------------------------

# The first lines of each authority's address block: its name as it is addressed, where the
# postal address of the source does not already begin with it. The French entry is the
# national 406 MHz beacon register (FMCC, CNES); the ANFR, the second French authority of the
# source table, licenses MMSI-coded beacons with the ship station and is left out.
ADDRESS_HEAD = {
    232: ["UK Distress & Security Beacon Registry"],
    226: [],
    338: [],
    503: ["Beacon Registration Section, AusSAR"],
    512: [],
    203: ["Frequency Office", "Federal Ministry for Transport"],
    269: ["Schweizerisches Seeschifffahrtsamt"],
    316: ["Canadian Beacon Registry", "Canadian Mission Control Centre", "CFB Trenton"],
    211: ["Bundesnetzagentur", "Aussenstelle Hamburg"],
    244: ["Rijksinspectie Digitale Infrastructuur (RDI)"],
    257: ["Nasjonal kommunikasjonsmyndighet (Nkom)"],
}
FRENCH_CHOICE = "FMCC"


def load_registries():
    with open(os.path.join(SOURCES, "registries.csv"), newline="") as f:
        rows = list(csv.DictReader(f))
    chosen = {}
    for row in rows:
        mid = int(row["mid"])
        if mid == 226 and FRENCH_CHOICE not in row["authority"]:
            continue
        chosen[mid] = row
    return chosen


def comment(text):
    # A comment never carries "=", so no reader could take it for a key.
    return ("; " + text.replace("=", "-")).rstrip()


def write_contacts(by_mid, primary_of, registries):
    sections = {"ADDRESS": [], "TELEPHONE": [], "FACSIMILE": []}
    for source_mid in sorted(registries):
        row = registries[source_mid]
        key = primary_of[source_mid]  # 366 for the USA
        country = by_mid[key]["short_name"]
        others = sorted(m for m in by_mid if primary_of[m] == key and m != key)
        address = ADDRESS_HEAD[source_mid] + [p for p in row["address"].split("|") if p]
        if not row["address"]:
            address.append(country)
        values = {"ADDRESS": "|".join(address), "TELEPHONE": row["telephone"], "FACSIMILE": row["facsimile"]}
        for section, value in values.items():
            if not value:
                continue
            assert len(value) < 512 and "=" not in value
            lines = sections[section]
            lines.append(comment(f"{country} ({key}): {row['authority']}"))
            lines.append(comment(f"source: {row['source']}"))
            lines.append(f"{key}={value}")
            for other in others:
                lines.append(f"{other}={key}")
    header = [
        comment("Contacts.Dat - registration authorities of 406 MHz beacons, by MID."),
        comment("Used by Brevant for the address blocks of the owner and dealer registration forms."),
        comment(""),
        comment("Keys are MIDs without leading zeros. A value is the authority's text with | for a line"),
        comment("break, or the MID of another entry of the same section to be used instead (a country's"),
        comment("other MIDs point to its main MID this way). Nothing here is invented: each entry names"),
        comment("its public source in the comment above it; a country or a field no source gave is absent,"),
        comment("and the registration forms then leave the block empty."),
        comment(""),
        comment("Registries move and change their numbers. To update an entry, check the authority's own"),
        comment("current publication, edit scripts/data-sources/registries.csv (with the source) and run"),
        comment("scripts/make-data-files.py; or edit this file directly, keeping the source comment."),
        "",
    ]
    out = list(header)
    for section in ("ADDRESS", "TELEPHONE", "FACSIMILE"):
        out.append(f"[{section}]")
        out.extend(sections[section])
        out.append("")
    with open(os.path.join(DATA, "Contacts.Dat"), "w", newline="\n") as f:
        f.write("\n".join(out))


# --- Brands -----------------------------------------------------------------------------------

TARNWICK = ("Tarnwick Ltd.|Quayside Works|Harbour Road|Tarnwick|Cornwall|United Kingdom",
            "+44 (0)1632 960123", "+44 (0)1632 960124")
SEAWARDEN = ("Seawarden Marine Ltd.|Chandlery House|2 Wharf Street|Tarnwick|Cornwall|United Kingdom",
             "+44 (0)1632 960350", "+44 (0)1632 960351")
VENDEL = ("Vendel Radio AB|Skarvik Marine Electronics|Hamnvagen 4|Skarvik|Sweden",
          "+46 (0)8 465 004 10", "+46 (0)8 465 004 11")
BRANDS = [
    ("Tarnwick|Petrel 406", TARNWICK),
    ("Tarnwick|Petrel 406 Mk2", TARNWICK),
    ("Seawarden|SW-406", SEAWARDEN),
    ("Skarvik|SE-406", VENDEL),
    ("Tarnwick|Fulmar 406 GPS", TARNWICK),
    ("Tarnwick|Fulmar 406 GPS Mk2", TARNWICK),
    ("Skarvik|SE-406 GPS", VENDEL),
]


def write_brands():
    out = [
        comment("Brands.Dat - the beacon brands Brevant programs and their owners."),
        comment("Brand numbers 1-4 are Petrel beacons, 5-7 Fulmar beacons. A name's | marks where it may"),
        comment("be broken; in addresses and numbers | is a line break."),
        "",
        "[BRANDS]",
        f"MaxBrands={len(BRANDS)}",
    ]
    out += [f"Brand{n}={name}" for n, (name, _) in enumerate(BRANDS, 1)]
    for index, section in enumerate(("ADDRESS", "TELEPHONE", "FACSIMILE")):
        out += ["", f"[{section}]"]
        out += [f"Brand{n}={owner[index]}" for n, (_, owner) in enumerate(BRANDS, 1)]
    with open(os.path.join(DATA, "Brands.Dat"), "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


def main():
    by_mid, primary_of = load_mids()
    countries, aliases = write_register(by_mid, primary_of)
    write_contacts(by_mid, primary_of, load_registries())
    write_brands()
    print(f"Country Register.Dat: {len(countries)} countries, {len(aliases)} other MIDs")


if __name__ == "__main__":
    main()
