"""Checks a PDF file against the PDF/A-1b rules (ISO 19005-1, level B) that
a writer's output can break, from the file's structure as qpdf reads it and
the font programs as fontTools reads them: the header and trailer, the
objects every reference names, the XMP packet and the information
dictionary, the output intent and the colour spaces the pages draw with,
transparency, images and forms, fonts (embedded, subset glyph sets, widths,
encodings), annotations, actions and the interactive form, and the
implementation limits. No outside validator takes part.

Prints one line per breach, "clause: what (where)"; nothing for a file that
keeps every rule checked here.

usage: pdfa1b_check.py FILE.pdf
"""

import base64
import io
import json
import re
import subprocess
import sys
import xml.etree.ElementTree as ET
import zlib

from fontTools.ttLib import TTFont

REFERENCE = re.compile(r"^(\d+) (\d+) R$")

OPERATORS = set(
    "b B b* B* BDC BI BMC BT BX c cm CS cs d d0 d1 Do DP EI EMC ET EX f F f* G g gs h i ID j J K k l m M MP "
    "n q Q re RG rg ri s S SC sc SCN scn sh T* Tc Td TD Tf Tj TJ TL Tm Tr Ts Tw Tz v w W W* y ' \"".split()
)
FORBIDDEN_ACTIONS = {"/Launch", "/Sound", "/Movie", "/ResetForm", "/ImportData", "/JavaScript", "/Hide",
                     "/SetState", "/NoOp"}
NAMED_ACTIONS = {"/NextPage", "/PrevPage", "/FirstPage", "/LastPage"}
FORBIDDEN_ANNOTATIONS = {"/FileAttachment", "/Sound", "/Movie"}
DEVICE_SPACES = {"/DeviceRGB": "RGB", "/DeviceCMYK": "CMYK", "/DeviceGray": "Gray",
                 "/RGB": "RGB", "/CMYK": "CMYK", "/G": "Gray"}
MAX_Q_DEPTH = 28
MAX_INTEGER = 2**31 - 1
MAX_REAL = 32767
MAX_STRING = 65535
MAX_NAME = 127
MAX_ARRAY = 8191
MAX_DICTIONARY = 4095
MAX_OBJECTS = 8388607
# Annotation flags.
INVISIBLE, HIDDEN, PRINT, NO_VIEW = 1, 2, 4, 32
WIDTH_TOLERANCE = 1

XMP_NAMESPACES = {
    "rdf": "http://www.w3.org/1999/02/22-rdf-syntax-ns#",
    "pdfaid": "http://www.aiim.org/pdfa/ns/id/",
    "dc": "http://purl.org/dc/elements/1.1/",
    "xmp": "http://ns.adobe.com/xap/1.0/",
    "pdf": "http://ns.adobe.com/pdf/1.3/",
}


class Breaches:
    def __init__(self):
        self.lines = []

    def add(self, clause, text):
        line = clause + ": " + text
        if line not in self.lines:
            self.lines.append(line)


class Pdf:
    """The objects of a file as qpdf's JSON gives them, with their streams'
    bytes (deflated ones inflated)."""

    def __init__(self, path):
        self.raw = open(path, "rb").read()
        run = subprocess.run(["qpdf", "--json=2", "--json-stream-data=inline", "--decode-level=none", path],
                             capture_output=True, check=False)
        document = json.loads(run.stdout)
        entries = document["qpdf"][1]
        self.objects = {key[4:]: value for key, value in entries.items() if key.startswith("obj:")}
        self.trailer = entries["trailer"]["value"]

    def entry(self, reference):
        return self.objects.get(reference)

    def resolve(self, value):
        """The value a reference stands for (a stream's dictionary for a stream)."""
        if isinstance(value, str) and REFERENCE.match(value):
            entry = self.objects.get(value)
            if entry is None:
                return None
            if "stream" in entry:
                return entry["stream"]["dict"]
            return entry.get("value")
        return value

    def is_stream(self, value):
        entry = self.entry(value) if isinstance(value, str) else None
        return entry is not None and "stream" in entry

    def stream_bytes(self, reference):
        """The stream's data with Flate undone; None for other filters."""
        entry = self.entry(reference)
        if entry is None or "stream" not in entry:
            return None
        data = base64.b64decode(entry["stream"].get("data", ""))
        filters = entry["stream"]["dict"].get("/Filter")
        if filters is None:
            return data
        if isinstance(filters, str):
            filters = [filters]
        for name in filters:
            if name != "/FlateDecode":
                return None
            data = zlib.decompress(data)
        return data


def text_of(value):
    """A PDF string as qpdf gives it, as text; None for anything else."""
    if isinstance(value, str) and value.startswith("u:"):
        return value[2:]
    if isinstance(value, str) and value.startswith("b:"):
        return bytes.fromhex(value[2:]).decode("latin-1")
    return None


def string_length(value):
    if value.startswith("b:"):
        return len(value[2:]) // 2
    text = value[2:]
    if all(ord(c) < 256 for c in text):
        return len(text)
    return 2 + 2 * len(text.encode("utf-16-be")) // 2


def walk(value, visit, where):
    visit(value, where)
    if isinstance(value, dict):
        for key, item in value.items():
            walk(item, visit, where + key)
    elif isinstance(value, list):
        for item in value:
            walk(item, visit, where)


# ---- File structure ------------------------------------------------------------------------

def check_file_structure(pdf, breaches):
    lines = pdf.raw.split(b"\n", 2)
    if not re.match(rb"^%PDF-1\.[0-7]\r?$", lines[0]):
        breaches.add("6.1.2", "the header is not %PDF-1.n")
    if len(lines) < 2 or not lines[1].startswith(b"%") or sum(1 for b in lines[1][1:5] if b > 127) < 4:
        breaches.add("6.1.2", "the header is not followed by a comment of four bytes above 127")
    if not re.search(rb"%%EOF(\r\n|\r|\n)?$", pdf.raw):
        breaches.add("6.1.3", "data follows the last %%EOF")
    for found in re.finditer(rb"\bstream(?!\r\n|\n)", pdf.raw):
        if pdf.raw[found.start() - 3:found.start()] != b"end":
            breaches.add("6.1.7", "a stream keyword without an end of line after it (byte %d)" % found.start())
    for found in re.finditer(rb"endstream", pdf.raw):
        if pdf.raw[found.start() - 1:found.start()] not in (b"\n", b"\r"):
            breaches.add("6.1.7", "an endstream keyword without an end of line before it (byte %d)" % found.start())
    identifier = pdf.trailer.get("/ID")
    if not isinstance(identifier, list) or len(identifier) != 2:
        breaches.add("6.1.3", "the trailer has no file identifier")
    if "/Encrypt" in pdf.trailer:
        breaches.add("6.1.3", "the file is encrypted")
    if len(pdf.objects) > MAX_OBJECTS:
        breaches.add("6.1.12", "more indirect objects than 8388607")


def check_references_and_limits(pdf, breaches):
    def visit(value, where):
        if isinstance(value, str):
            if REFERENCE.match(value):
                entry = pdf.objects.get(value)
                if entry is None or ("stream" not in entry and entry.get("value") is None):
                    breaches.add("6.1", "a reference to an object that was not written: %s (%s)" % (value, where))
            elif value.startswith("/") and len(value[1:].encode("utf-8")) > MAX_NAME:
                breaches.add("6.1.12", "a name longer than 127 bytes (%s)" % where)
            elif (value.startswith("u:") or value.startswith("b:")) and string_length(value) > MAX_STRING:
                breaches.add("6.1.12", "a string longer than 65535 bytes (%s)" % where)
        elif isinstance(value, bool):
            pass
        elif isinstance(value, int):
            if abs(value) > MAX_INTEGER:
                breaches.add("6.1.12", "an integer out of range (%s)" % where)
        elif isinstance(value, float):
            if abs(value) > MAX_REAL:
                breaches.add("6.1.12", "a real number out of range (%s)" % where)
        elif isinstance(value, list) and len(value) > MAX_ARRAY:
            breaches.add("6.1.12", "an array of more than 8191 elements (%s)" % where)
        elif isinstance(value, dict) and len(value) > MAX_DICTIONARY:
            breaches.add("6.1.12", "a dictionary of more than 4095 entries (%s)" % where)

    for key, entry in pdf.objects.items():
        walk(entry["stream"]["dict"] if "stream" in entry else entry.get("value"), visit, key + " ")
    walk(pdf.trailer, visit, "trailer ")


def check_streams(pdf, breaches):
    for key, entry in pdf.objects.items():
        if "stream" not in entry:
            continue
        dictionary = entry["stream"]["dict"]
        for forbidden in ("/F", "/FFilter", "/FDecodeParms"):
            if forbidden in dictionary:
                breaches.add("6.1.7", "a stream with %s (%s)" % (forbidden, key))
        filters = dictionary.get("/Filter")
        for name in filters if isinstance(filters, list) else [filters]:
            if name in ("/LZWDecode", "/JPXDecode"):
                breaches.add("6.1.10", "a stream filtered with %s (%s)" % (name, key))


# ---- Metadata -----------------------------------------------------------------------------

def xmp_property(root, name):
    prefix, local = name.split(":")
    for element in root.iter("{%s}%s" % (XMP_NAMESPACES[prefix], local)):
        return element
    for description in root.iter("{%s}Description" % XMP_NAMESPACES["rdf"]):
        value = description.get("{%s}%s" % (XMP_NAMESPACES[prefix], local))
        if value is not None:
            element = ET.Element("value")
            element.text = value
            return element
    return None


def xmp_text(element):
    if element is None:
        return None
    items = list(element.iter("{%s}li" % XMP_NAMESPACES["rdf"]))
    if items:
        return items[0].text or ""
    return element.text or ""


def check_metadata(pdf, catalog, breaches):
    metadata = catalog.get("/Metadata")
    if not pdf.is_stream(metadata):
        breaches.add("6.7.2", "the catalog has no metadata stream")
        return None
    dictionary = pdf.resolve(metadata)
    if dictionary.get("/Type") != "/Metadata" or dictionary.get("/Subtype") != "/XML":
        breaches.add("6.7.2", "the metadata stream is not of type Metadata and subtype XML")
    if "/Filter" in dictionary:
        breaches.add("6.7.2", "the metadata stream is filtered")
    packet = pdf.stream_bytes(metadata) or b""
    header = re.search(rb"<\?xpacket\s+begin=.*?\?>", packet, re.S)
    if header is None:
        breaches.add("6.7.5", "the metadata has no XMP packet header")
    elif re.search(rb"\b(bytes|encoding)=", header.group(0)):
        breaches.add("6.7.5", "the XMP packet header has a bytes or encoding attribute")
    try:
        root = ET.fromstring(packet.decode("utf-8"))
    except (ET.ParseError, UnicodeDecodeError) as error:
        breaches.add("6.7.9", "the XMP packet is not well-formed UTF-8 XML: %s" % error)
        return None
    if xmp_text(xmp_property(root, "pdfaid:part")) != "1":
        breaches.add("6.7.11", "the XMP packet does not name PDF/A part 1")
    if xmp_text(xmp_property(root, "pdfaid:conformance")) != "B":
        breaches.add("6.7.11", "the XMP packet does not name conformance level B")
    kinds = {"dc:title": "Alt", "dc:description": "Alt", "dc:creator": "Seq"}
    for name, kind in kinds.items():
        element = xmp_property(root, name)
        if element is not None and element.find("rdf:%s" % kind, XMP_NAMESPACES) is None:
            breaches.add("6.7.9", "%s is not an rdf:%s" % (name, kind))
    return root


def pdf_date_to_xmp(text):
    found = re.match(r"^D:(\d{4})(\d{2})?(\d{2})?(\d{2})?(\d{2})?(\d{2})?", text or "")
    return found.groups() if found else None


def check_information(pdf, xmp, breaches):
    information = pdf.resolve(pdf.trailer.get("/Info"))
    if not information or xmp is None:
        return
    pairs = {"/Title": "dc:title", "/Author": "dc:creator", "/Subject": "dc:description",
             "/Keywords": "pdf:Keywords", "/Creator": "xmp:CreatorTool", "/Producer": "pdf:Producer"}
    for key, name in pairs.items():
        if key not in information:
            continue
        value = text_of(information[key])
        if value and xmp_text(xmp_property(xmp, name)) != value:
            breaches.add("6.7.3", "the information dictionary's %s does not agree with %s" % (key, name))
    if "/CreationDate" in information:
        created = xmp_text(xmp_property(xmp, "xmp:CreateDate"))
        parts = pdf_date_to_xmp(text_of(information["/CreationDate"]))
        digits = re.sub(r"\D", "", created or "")
        if parts is None or not digits.startswith("".join(p for p in parts if p)):
            breaches.add("6.7.3", "the information dictionary's creation date does not agree with xmp:CreateDate")


# ---- Colour ----------------------------------------------------------------------------------

def output_intent_space(pdf, catalog, breaches):
    """The colour space of the PDF/A output intent's profile; None without one."""
    intents = pdf.resolve(catalog.get("/OutputIntents"))
    spaces = set()
    for intent in intents or []:
        intent = pdf.resolve(intent)
        if intent.get("/S") != "/GTS_PDFA1":
            continue
        profile = intent.get("/DestOutputProfile")
        data = pdf.stream_bytes(profile)
        if data is None or len(data) < 20:
            breaches.add("6.2.2", "the output intent has no readable profile")
            continue
        if data[8] >= 4:
            breaches.add("6.2.2", "the output intent's profile is ICC version 4 or later")
        spaces.add(data[16:20].decode("latin-1").strip())
    if len(spaces) > 1:
        breaches.add("6.2.2", "output intents with different profiles")
    return spaces.pop() if spaces else None


class Usage:
    """What the file draws with: the device colour spaces, and per font the
    codes its text shows."""

    def __init__(self):
        self.devices = {}
        self.codes = {}

    def device(self, kind, where):
        self.devices.setdefault(kind, where)


def note_colour_space(pdf, space, usage, where):
    space = pdf.resolve(space)
    if isinstance(space, str):
        if space in DEVICE_SPACES:
            usage.device(DEVICE_SPACES[space], where)
        return
    if isinstance(space, list) and space:
        family = space[0]
        if family == "/Indexed" and len(space) > 1:
            note_colour_space(pdf, space[1], usage, where)
        elif family in ("/Separation", "/DeviceN") and len(space) > 2:
            note_colour_space(pdf, space[2], usage, where)
        elif family == "/Pattern" and len(space) > 1:
            note_colour_space(pdf, space[1], usage, where)


def check_colours(usage, intent, breaches):
    if not usage.devices:
        return
    if intent is None:
        for kind, where in usage.devices.items():
            breaches.add("6.2.3.3", "Device%s is used without a PDF/A output intent (%s)" % (kind, where))
        return
    for kind, where in usage.devices.items():
        if kind == "RGB" and intent != "RGB":
            breaches.add("6.2.3.3", "DeviceRGB is used with an output intent of %s (%s)" % (intent, where))
        if kind == "CMYK" and intent != "CMYK":
            breaches.add("6.2.3.3", "DeviceCMYK is used with an output intent of %s (%s)" % (intent, where))


# ---- Content streams ----------------------------------------------------------------------------

WHITE = b" \t\r\n\f\0"
DELIMITERS = b"()<>[]{}/%"
NUMBER = re.compile(rb"^[+-]?(\d+\.?\d*|\.\d+)$")


class Tokens:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def skip_white(self):
        data = self.data
        while self.at < len(data):
            if data[self.at] in WHITE:
                self.at += 1
            elif data[self.at] == ord("%"):
                while self.at < len(data) and data[self.at] not in b"\r\n":
                    self.at += 1
            else:
                return

    def literal(self):
        data, depth, out = self.data, 1, bytearray()
        self.at += 1
        escapes = {ord("n"): 10, ord("r"): 13, ord("t"): 9, ord("b"): 8, ord("f"): 12}
        while self.at < len(data):
            c = data[self.at]
            self.at += 1
            if c == ord("\\") and self.at < len(data):
                e = data[self.at]
                self.at += 1
                if e in escapes:
                    out.append(escapes[e])
                elif ord("0") <= e <= ord("7"):
                    digits = bytes([e])
                    while len(digits) < 3 and self.at < len(data) and ord("0") <= data[self.at] <= ord("7"):
                        digits += bytes([data[self.at]])
                        self.at += 1
                    out.append(int(digits, 8) & 0xFF)
                elif e in b"\r\n":
                    if e == ord("\r") and self.at < len(data) and data[self.at] == ord("\n"):
                        self.at += 1
                else:
                    out.append(e)
            elif c == ord("("):
                depth += 1
                out.append(c)
            elif c == ord(")"):
                depth -= 1
                if depth == 0:
                    return bytes(out)
                out.append(c)
            else:
                out.append(c)
        return bytes(out)

    def next(self):
        """(kind, value): "op", "name", "string", "number", "[", "]",
        "<<", ">>", "other"; None at the end."""
        self.skip_white()
        data = self.data
        if self.at >= len(data):
            return None
        c = data[self.at]
        if c == ord("("):
            return ("string", self.literal())
        if c == ord("<"):
            if data[self.at + 1:self.at + 2] == b"<":
                self.at += 2
                return ("<<", None)
            end = data.find(b">", self.at)
            digits = re.sub(rb"\s", b"", data[self.at + 1:end])
            self.at = end + 1
            if len(digits) % 2:
                digits += b"0"
            return ("string", bytes.fromhex(digits.decode("latin-1")))
        if c == ord(">"):
            self.at += 2
            return (">>", None)
        if c in b"[]{}":
            self.at += 1
            return (chr(c), None)
        start = self.at
        self.at += 1
        while self.at < len(data) and data[self.at] not in WHITE and data[self.at] not in DELIMITERS:
            self.at += 1
        word = data[start:self.at]
        if c == ord("/"):
            return ("name", "/" + word[1:].decode("latin-1"))
        if NUMBER.match(word):
            return ("number", float(word) if b"." in word else int(word))
        if word in (b"true", b"false", b"null"):
            return ("other", word)
        return ("op", word.decode("latin-1"))

    def skip_inline_image(self):
        data = self.data
        found = re.compile(rb"[\s]EI(?=[\s]|$)").search(data, self.at)
        self.at = found.end() if found else len(data)


class ContentChecker:
    def __init__(self, pdf, usage, breaches):
        self.pdf = pdf
        self.usage = usage
        self.breaches = breaches
        self.checked_forms = set()

    def resources_entry(self, resources, category, name):
        group = self.pdf.resolve((resources or {}).get(category))
        if not isinstance(group, dict):
            return None
        return group.get(name)

    def check(self, data, resources, where):
        tokens = Tokens(data)
        operands = []
        depth = 0
        array = None
        font = None
        while True:
            token = tokens.next()
            if token is None:
                break
            kind, value = token
            if kind == "[":
                array = []
                continue
            if kind == "]":
                operands.append(("array", array or []))
                array = None
                continue
            if kind != "op":
                if kind == "number":
                    if isinstance(value, int) and abs(value) > MAX_INTEGER:
                        self.breaches.add("6.1.12", "an integer out of range in %s" % where)
                    if isinstance(value, float) and abs(value) > MAX_REAL:
                        self.breaches.add("6.1.12", "a real number out of range in %s" % where)
                if array is not None:
                    array.append(token)
                else:
                    operands.append(token)
                continue
            op = value
            if op not in OPERATORS:
                self.breaches.add("6.2.10", "the operator %s is not defined (%s)" % (op, where))
            if op == "q":
                depth += 1
                if depth > MAX_Q_DEPTH:
                    self.breaches.add("6.1.12", "graphics states nested deeper than 28 (%s)" % where)
            elif op == "Q":
                depth -= 1
            elif op in ("rg", "RG"):
                self.usage.device("RGB", where)
            elif op in ("k", "K"):
                self.usage.device("CMYK", where)
            elif op in ("g", "G"):
                self.usage.device("Gray", where)
            elif op in ("cs", "CS") and operands:
                name = operands[-1][1]
                if name in DEVICE_SPACES:
                    self.usage.device(DEVICE_SPACES[name], where)
                elif name != "/Pattern":
                    space = self.resources_entry(resources, "/ColorSpace", name)
                    if space is None:
                        self.breaches.add("6.2.10", "the colour space %s is not in the resources (%s)" % (name, where))
                    else:
                        note_colour_space(self.pdf, space, self.usage, where)
            elif op == "Tf" and operands:
                name = operands[0][1] if len(operands) >= 2 else None
                font = self.resources_entry(resources, "/Font", name)
                if font is None or self.pdf.resolve(font) is None:
                    self.breaches.add("6.3", "the font %s is not in the resources (%s)" % (name, where))
                    font = None
            elif op in ("Tj", "'", "\"", "TJ") and operands and font is not None:
                codes = self.usage.codes.setdefault(font, set())
                shown = operands[-1]
                strings = [t[1] for t in shown[1] if t[0] == "string"] if shown[0] == "array" else [shown[1]]
                for string in strings:
                    if isinstance(string, bytes):
                        codes.add(string)
            elif op == "Do" and operands:
                name = operands[-1][1]
                xobject = self.resources_entry(resources, "/XObject", name)
                if xobject is None or self.pdf.resolve(xobject) is None:
                    self.breaches.add("6.2", "the XObject %s is not in the resources (%s)" % (name, where))
                else:
                    self.check_xobject(xobject, resources)
            elif op == "gs" and operands:
                name = operands[-1][1]
                if self.resources_entry(resources, "/ExtGState", name) is None:
                    self.breaches.add("6.2.8", "the graphics state %s is not in the resources (%s)" % (name, where))
            elif op == "BI":
                self.check_inline_image(tokens, where)
            operands = []
        if depth != 0:
            self.breaches.add("6.2.10", "unbalanced q and Q (%s)" % where)

    def check_inline_image(self, tokens, where):
        entries = []
        while True:
            token = tokens.next()
            if token is None or token == ("op", "ID"):
                break
            entries.append(token)
        names = [value for kind, value in entries if kind == "name"]
        if "/LZW" in names or "/LZWDecode" in names:
            self.breaches.add("6.1.10", "an inline image filtered with LZW (%s)" % where)
        for space in ("/RGB", "/DeviceRGB", "/CMYK", "/DeviceCMYK", "/G", "/DeviceGray"):
            if space in names:
                self.usage.device(DEVICE_SPACES[space], where)
        tokens.skip_inline_image()

    def check_xobject(self, reference, parent_resources):
        if reference in self.checked_forms:
            return
        self.checked_forms.add(reference)
        dictionary = self.pdf.resolve(reference)
        if dictionary.get("/Subtype") == "/Form":
            data = self.pdf.stream_bytes(reference)
            resources = self.pdf.resolve(dictionary.get("/Resources")) or parent_resources
            if data is not None:
                self.check(data, resources, "form " + reference)


# ---- Objects by kind -------------------------------------------------------------------------------

def check_graphic_state(pdf, key, dictionary, breaches):
    if "/TR" in dictionary:
        breaches.add("6.2.8", "a graphics state with a transfer function (%s)" % key)
    if "/TR2" in dictionary and dictionary["/TR2"] != "/Default":
        breaches.add("6.2.8", "a graphics state with TR2 other than Default (%s)" % key)
    if "/SMask" in dictionary and dictionary["/SMask"] != "/None":
        breaches.add("6.4", "a graphics state with a soft mask (%s)" % key)
    blend = dictionary.get("/BM")
    if blend is not None and blend not in ("/Normal", "/Compatible"):
        breaches.add("6.4", "a graphics state with the blend mode %s (%s)" % (blend, key))
    for alpha in ("/CA", "/ca"):
        if alpha in dictionary and dictionary[alpha] != 1:
            breaches.add("6.4", "a graphics state with %s below 1 (%s)" % (alpha, key))
    if "/RI" in dictionary and dictionary["/RI"] not in (
            "/RelativeColorimetric", "/AbsoluteColorimetric", "/Perceptual", "/Saturation"):
        breaches.add("6.2.9", "an unknown rendering intent (%s)" % key)


def check_image(pdf, key, dictionary, usage, breaches):
    for forbidden in ("/Alternates", "/OPI"):
        if forbidden in dictionary:
            breaches.add("6.2.4", "an image with %s (%s)" % (forbidden, key))
    if dictionary.get("/Interpolate") is True:
        breaches.add("6.2.4", "an image asking for interpolation (%s)" % key)
    if "/SMask" in dictionary:
        breaches.add("6.4", "an image with a soft mask (%s)" % key)
    if dictionary.get("/BitsPerComponent", 8) not in (1, 2, 4, 8):
        breaches.add("6.2.4", "an image of %s bits per component (%s)" % (dictionary.get("/BitsPerComponent"), key))
    if "/ColorSpace" in dictionary:
        note_colour_space(pdf, dictionary["/ColorSpace"], usage, key)


def check_form(pdf, key, dictionary, breaches):
    if "/OPI" in dictionary:
        breaches.add("6.2.5", "a form with OPI (%s)" % key)
    if dictionary.get("/Subtype2") == "/PS" or "/PS" in dictionary:
        breaches.add("6.2.5", "a form with PostScript (%s)" % key)
    if "/Ref" in dictionary:
        breaches.add("6.2.6", "a reference form (%s)" % key)
    group = pdf.resolve(dictionary.get("/Group"))
    if isinstance(group, dict) and group.get("/S") == "/Transparency":
        breaches.add("6.4", "a transparency group (%s)" % key)


def check_action(pdf, action, where, breaches, seen):
    while isinstance(action, (dict, str)):
        if isinstance(action, str):
            if action in seen:
                return
            seen.add(action)
        action = pdf.resolve(action)
        if not isinstance(action, dict):
            return
        kind = action.get("/S")
        if kind in FORBIDDEN_ACTIONS:
            breaches.add("6.6.1", "a %s action (%s)" % (kind[1:], where))
        if kind == "/Named" and action.get("/N") not in NAMED_ACTIONS:
            breaches.add("6.6.1", "the named action %s (%s)" % (action.get("/N"), where))
        following = action.get("/Next")
        if isinstance(following, list):
            for item in following:
                check_action(pdf, item, where, breaches, seen)
            return
        action = following


def check_annotation(pdf, key, annotation, intent, breaches):
    subtype = annotation.get("/Subtype")
    if subtype in FORBIDDEN_ANNOTATIONS:
        breaches.add("6.5.2", "a %s annotation (%s)" % (subtype[1:], key))
    if "/CA" in annotation and annotation["/CA"] != 1:
        breaches.add("6.5.3", "an annotation with CA below 1 (%s)" % key)
    flags = annotation.get("/F")
    if subtype != "/Popup" or flags is not None:
        if not isinstance(flags, int):
            breaches.add("6.5.3", "a %s annotation without flags (%s)" % (subtype, key))
        else:
            if not flags & PRINT:
                breaches.add("6.5.3", "a %s annotation without the Print flag (%s)" % (subtype, key))
            if flags & (INVISIBLE | HIDDEN | NO_VIEW):
                breaches.add("6.5.3", "a %s annotation hidden or not viewed (%s)" % (subtype, key))
    if ("/C" in annotation or "/IC" in annotation) and intent != "RGB":
        breaches.add("6.5.3", "an annotation colour without an RGB output intent (%s)" % key)
    if subtype == "/Widget" and ("/A" in annotation or "/AA" in annotation):
        breaches.add("6.9", "a widget annotation with actions (%s)" % key)
    if "/A" in annotation:
        check_action(pdf, annotation["/A"], key, breaches, set())


# ---- Fonts ------------------------------------------------------------------------------------------

def font_program(pdf, descriptor):
    for key in ("/FontFile2", "/FontFile", "/FontFile3"):
        if key in descriptor:
            return key, descriptor[key]
    return None, None


def read_font(pdf, reference):
    data = pdf.stream_bytes(reference)
    if data is None:
        return None
    try:
        font = TTFont(io.BytesIO(data), lazy=False)
        font.getGlyphOrder()
        return font
    except Exception:  # a program fontTools cannot read is a breach of its own
        return None


def advance_per_mille(font, glyph_id):
    order = font.getGlyphOrder()
    if glyph_id >= len(order):
        return None
    advance = font["hmtx"][order[glyph_id]][0]
    return round(advance * 1000 / font["head"].unitsPerEm)


def cid_widths(dictionary):
    default = dictionary.get("/DW", 1000)
    widths = {}
    items = dictionary.get("/W") or []
    at = 0
    while at < len(items):
        first = items[at]
        if at + 1 < len(items) and isinstance(items[at + 1], list):
            for offset, width in enumerate(items[at + 1]):
                widths[first + offset] = width
            at += 2
        elif at + 2 < len(items):
            for cid in range(first, items[at + 1] + 1):
                widths[cid] = items[at + 2]
            at += 3
        else:
            break
    return default, widths


def cmap_cids(data):
    """The code-to-CID map of an embedded CMap: codes as bytes."""
    mapping = {}
    text = data.decode("latin-1")
    for block in re.findall(r"begincidrange(.*?)endcidrange", text, re.S):
        for low, high, cid in re.findall(r"<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>\s*(\d+)", block):
            size = len(low) // 2
            for offset, code in enumerate(range(int(low, 16), int(high, 16) + 1)):
                mapping[code.to_bytes(size, "big")] = int(cid) + offset
    for block in re.findall(r"begincidchar(.*?)endcidchar", text, re.S):
        for code, cid in re.findall(r"<([0-9A-Fa-f]+)>\s*(\d+)", block):
            mapping[bytes.fromhex(code)] = int(cid)
    return mapping


def check_cid_font(pdf, key, font_dictionary, codes, breaches):
    descendants = pdf.resolve(font_dictionary.get("/DescendantFonts")) or []
    if not descendants:
        breaches.add("6.3", "a composite font without a descendant (%s)" % key)
        return
    descendant = pdf.resolve(descendants[0])
    descriptor = pdf.resolve(descendant.get("/FontDescriptor")) or {}
    kind, program = font_program(pdf, descriptor)
    if program is None:
        breaches.add("6.3.4", "the font %s is not embedded (%s)" % (descendant.get("/BaseFont"), key))
        return
    if descendant.get("/Subtype") == "/CIDFontType2" and "/CIDToGIDMap" not in descendant:
        breaches.add("6.3.3.2", "a CIDFontType2 font without CIDToGIDMap (%s)" % key)
    font = read_font(pdf, program)
    if font is None:
        breaches.add("6.3.4", "the embedded program of %s cannot be read (%s)" % (descendant.get("/BaseFont"), key))
        return
    glyph_count = len(font.getGlyphOrder())
    base = str(descendant.get("/BaseFont", ""))
    if re.match(r"^/[A-Z]{6}\+", base):
        cid_set = descriptor.get("/CIDSet")
        bits = pdf.stream_bytes(cid_set) if cid_set is not None else None
        if bits is None:
            breaches.add("6.3.5", "the subset %s has no CIDSet (%s)" % (base, key))
        else:
            present = {cid for cid in range(len(bits) * 8) if bits[cid // 8] & (0x80 >> (cid % 8))}
            if present != set(range(glyph_count)):
                breaches.add("6.3.5", "the CIDSet of %s does not list the subset's %d glyphs (%s)"
                             % (base, glyph_count, key))
    encoding = font_dictionary.get("/Encoding")
    if pdf.is_stream(encoding):
        mapping = cmap_cids(pdf.stream_bytes(encoding) or b"")
        lookup = lambda code: mapping.get(code)
        size = max((len(code) for code in mapping), default=2)
    elif encoding in ("/Identity-H", "/Identity-V"):
        lookup = lambda code: int.from_bytes(code, "big")
        size = 2
    else:
        return
    default, widths = cid_widths(descendant)
    for string in codes:
        for at in range(0, len(string) - size + 1, size):
            cid = lookup(string[at:at + size])
            if cid is None:
                continue
            expected = advance_per_mille(font, cid)
            written = widths.get(cid, default)
            if expected is not None and abs(written - expected) > WIDTH_TOLERANCE:
                breaches.add("6.3.6", "%s gives glyph %d the width %s, its program %d (%s)"
                             % (base, cid, written, expected, key))


def check_simple_font(pdf, key, font_dictionary, codes, breaches):
    subtype = font_dictionary.get("/Subtype")
    if subtype == "/Type3":
        return
    descriptor = pdf.resolve(font_dictionary.get("/FontDescriptor")) or {}
    kind, program = font_program(pdf, descriptor)
    if program is None:
        breaches.add("6.3.4", "the font %s is not embedded (%s)" % (font_dictionary.get("/BaseFont"), key))
        return
    if subtype != "/TrueType":
        return
    flags = descriptor.get("/Flags", 0)
    symbolic = bool(flags & 4)
    encoding = pdf.resolve(font_dictionary.get("/Encoding"))
    if symbolic:
        if encoding is not None:
            breaches.add("6.3.7", "a symbolic TrueType font with an encoding (%s)" % key)
    else:
        base = encoding.get("/BaseEncoding") if isinstance(encoding, dict) else encoding
        if base not in ("/WinAnsiEncoding", "/MacRomanEncoding"):
            breaches.add("6.3.7", "a non-symbolic TrueType font without WinAnsi or MacRoman encoding (%s)" % key)
        if isinstance(encoding, dict) and "/Differences" in encoding:
            breaches.add("6.3.7", "a non-symbolic TrueType font with encoding differences (%s)" % key)
    font = read_font(pdf, program)
    if font is None:
        breaches.add("6.3.4", "the embedded program of %s cannot be read (%s)" % (font_dictionary.get("/BaseFont"), key))
        return
    tables = {(table.platformID, table.platEncID): table for table in font["cmap"].tables}
    if symbolic and len(tables) != 1 and (3, 0) not in tables:
        breaches.add("6.3.7", "a symbolic TrueType program without a single or (3,0) cmap (%s)" % key)
    if not symbolic and (3, 1) not in tables:
        breaches.add("6.3.7", "a non-symbolic TrueType program without a (3,1) cmap (%s)" % key)
    first = font_dictionary.get("/FirstChar", 0)
    widths = pdf.resolve(font_dictionary.get("/Widths")) or []
    for string in codes:
        for code in string:
            if symbolic:
                table = tables.get((3, 0)) or next(iter(tables.values()))
                name = table.cmap.get(0xF000 + code) or table.cmap.get(code)
            else:
                table = tables.get((3, 1))
                character = bytes([code]).decode("cp1252", errors="replace")
                name = table.cmap.get(ord(character)) if table is not None else None
            if name is None:
                continue
            expected = advance_per_mille(font, font.getGlyphID(name))
            index = code - first
            written = widths[index] if 0 <= index < len(widths) else None
            if written is None or (expected is not None and abs(written - expected) > WIDTH_TOLERANCE):
                breaches.add("6.3.6", "%s gives code %d the width %s, its program %s (%s)"
                             % (font_dictionary.get("/BaseFont"), code, written, expected, key))


def check_fonts(pdf, usage, breaches):
    for key, entry in pdf.objects.items():
        dictionary = entry.get("value")
        if not isinstance(dictionary, dict) or dictionary.get("/Type") != "/Font":
            continue
        subtype = dictionary.get("/Subtype")
        if subtype in ("/CIDFontType0", "/CIDFontType2"):
            continue
        codes = usage.codes.get(key, set())
        if subtype == "/Type0":
            check_cid_font(pdf, key, dictionary, codes, breaches)
        else:
            check_simple_font(pdf, key, dictionary, codes, breaches)


# ---- The whole file -----------------------------------------------------------------------------------

def page_resources(pdf, page):
    while page is not None:
        if "/Resources" in page:
            return pdf.resolve(page["/Resources"])
        page = pdf.resolve(page.get("/Parent"))
    return None


def main():
    pdf = Pdf(sys.argv[1])
    breaches = Breaches()
    check_file_structure(pdf, breaches)
    check_references_and_limits(pdf, breaches)
    check_streams(pdf, breaches)
    catalog = pdf.resolve(pdf.trailer.get("/Root")) or {}
    xmp = check_metadata(pdf, catalog, breaches)
    check_information(pdf, xmp, breaches)
    intent = output_intent_space(pdf, catalog, breaches)
    if "/AA" in catalog:
        breaches.add("6.6.2", "the catalog has additional actions")
    if "/OCProperties" in catalog:
        breaches.add("6.1.13", "the catalog has optional content")
    if "/OpenAction" in catalog and isinstance(pdf.resolve(catalog["/OpenAction"]), dict):
        check_action(pdf, catalog["/OpenAction"], "the open action", breaches, set())
    names = pdf.resolve(catalog.get("/Names")) or {}
    if "/EmbeddedFiles" in names:
        breaches.add("6.1.11", "the names dictionary has embedded files")
    if "/JavaScript" in names:
        breaches.add("6.6.1", "the names dictionary has scripts")
    form = pdf.resolve(catalog.get("/AcroForm"))
    if isinstance(form, dict) and form.get("/NeedAppearances") is True:
        breaches.add("6.9", "the form asks the reader to make its appearances")

    usage = Usage()
    contents = ContentChecker(pdf, usage, breaches)
    for key, entry in pdf.objects.items():
        dictionary = entry["stream"]["dict"] if "stream" in entry else entry.get("value")
        if not isinstance(dictionary, dict):
            continue
        kind = dictionary.get("/Type")
        if kind == "/ExtGState":
            check_graphic_state(pdf, key, dictionary, breaches)
        if "stream" in entry and dictionary.get("/Subtype") == "/Image":
            check_image(pdf, key, dictionary, usage, breaches)
        if "stream" in entry and dictionary.get("/Subtype") == "/Form":
            check_form(pdf, key, dictionary, breaches)
        if kind == "/Page":
            if "/AA" in dictionary:
                breaches.add("6.6.2", "a page has additional actions (%s)" % key)
            resources = page_resources(pdf, dictionary)
            streams = dictionary.get("/Contents")
            for stream in streams if isinstance(streams, list) else [streams]:
                data = pdf.stream_bytes(stream)
                if data is not None:
                    contents.check(data, resources, "page " + key)
            for annotation in pdf.resolve(dictionary.get("/Annots")) or []:
                annotation_dictionary = pdf.resolve(annotation)
                check_annotation(pdf, annotation, annotation_dictionary, intent, breaches)
                # Each appearance is a stream, or a dictionary of streams by state.
                appearances = pdf.resolve(annotation_dictionary.get("/AP")) or {}
                for appearance in appearances.values():
                    states = pdf.resolve(appearance)
                    streams = [appearance] if pdf.is_stream(appearance) else (
                        list(states.values()) if isinstance(states, dict) else [])
                    for stream in streams:
                        if pdf.is_stream(stream):
                            contents.check_xobject(stream, resources)
        if "/FT" in dictionary and "/AA" in dictionary:
            breaches.add("6.9", "a form field with additional actions (%s)" % key)
    check_fonts(pdf, usage, breaches)
    check_colours(usage, intent, breaches)
    for line in breaches.lines:
        print(line)


if __name__ == "__main__":
    main()
