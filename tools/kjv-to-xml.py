#!/usr/bin/env python3
# Needs Debian's package `bible-kjv` (apt-get install bible-kjv), which
# provides the `bible` program and the King James text.
#
# Regenerate the bundled document from the repository root:
#     python3 tools/kjv-to-xml.py resources/data/bible.xml
# Or convert output captured earlier:
#     bible -l100000 'Gen1:1-Rev22:21' | python3 tools/kjv-to-xml.py -i - out.xml
"""Convert the output of `bible` into the reader's scripture XML document."""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import unicodedata

BIBLE_NAME = "King James Version"
BIBLE_COMMAND = ["bible", "-l100000", "Gen1:1-Rev22:21"]

# Canonical order as `bible` prints it; a missing, extra or reordered book
# means the source is not what this converter was written for.
BOOKS = [
    "Genesis", "Exodus", "Leviticus", "Numbers", "Deuteronomy", "Joshua",
    "Judges", "Ruth", "1 Samuel", "2 Samuel", "1 Kings", "2 Kings",
    "1 Chronicles", "2 Chronicles", "Ezra", "Nehemiah", "Esther", "Job",
    "Psalms", "Proverbs", "Ecclesiastes", "Song of Solomon", "Isaiah",
    "Jeremiah", "Lamentations", "Ezekiel", "Daniel", "Hosea", "Joel", "Amos",
    "Obadiah", "Jonah", "Micah", "Nahum", "Habakkuk", "Zephaniah", "Haggai",
    "Zechariah", "Malachi", "Matthew", "Mark", "Luke", "John", "Acts",
    "Romans", "1 Corinthians", "2 Corinthians", "Galatians", "Ephesians",
    "Philippians", "Colossians", "1 Thessalonians", "2 Thessalonians",
    "1 Timothy", "2 Timothy", "Titus", "Philemon", "Hebrews", "James",
    "1 Peter", "2 Peter", "1 John", "2 John", "3 John", "Jude", "Revelation",
]
# The reader names the book in the singular, as chapter headings do.
RENAMED_BOOKS = {"Psalms": "Psalm"}

# Totals of the complete King James text; anything less is a truncated source.
EXPECTED_CHAPTERS = 1189
EXPECTED_VERSES = 31102

# ASCII digits only: \d would also accept other scripts' digits.
HEADER_RE = re.compile(r"^(\S(?:.*\S)?) ([0-9]+)$")
VERSE_RE = re.compile(r"^  ([0-9]+) (.*)$")

MARKUP_ESCAPES = {"&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;"}


class ConversionError(Exception):
    pass


def run_bible():
    # `bible` looks for its data in the current directory before the system
    # one, so run it somewhere empty to be sure the packaged text is used.
    try:
        with tempfile.TemporaryDirectory() as empty_dir:
            result = subprocess.run(BIBLE_COMMAND, cwd=empty_dir,
                                    stdin=subprocess.DEVNULL,
                                    stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE)
    except FileNotFoundError:
        raise ConversionError("`bible` not found; install Debian's package "
                              "bible-kjv")
    if result.returncode != 0:
        raise ConversionError(
            "`%s` failed with status %d: %s"
            % (" ".join(BIBLE_COMMAND), result.returncode,
               result.stderr.decode("utf-8", "replace").strip()))
    return result.stdout


def read_source(path):
    if path is None:
        return run_bible()
    if path == "-":
        return sys.stdin.buffer.read()
    with open(path, "rb") as f:
        return f.read()


def parse_number(text, what, lineno):
    # The document keeps numbers exactly as given, so a leading zero would
    # silently change them.
    if text != str(int(text)) or int(text) == 0:
        raise ConversionError("line %d: bad %s number %r" % (lineno, what, text))
    return int(text)


def normalise_text(text, lineno):
    text = " ".join(text.split())
    if not text:
        raise ConversionError("line %d: verse without text" % lineno)
    for ch in text:
        if unicodedata.category(ch).startswith("C"):
            raise ConversionError("line %d: control or unassigned character "
                                  "U+%04X in verse text" % (lineno, ord(ch)))
    return text


def parse(data):
    """Return [(book, [(chapter, [(verse, text)])])] checked for structure."""
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as e:
        raise ConversionError("source is not UTF-8: %s" % e)
    if not text:
        raise ConversionError("source is empty")
    if not text.endswith("\n"):
        raise ConversionError("source does not end with a line break; "
                              "output was probably cut off")
    lines = text[:-1].split("\n")

    books = []
    chapter = None
    # Each chapter is: blank line, header, blank line, one or more verses.
    expect = "blank-before-header"
    for lineno, line in enumerate(lines, 1):
        if expect == "blank-before-header":
            if line != "":
                raise ConversionError("line %d: expected an empty line before "
                                      "a chapter header, got %r" % (lineno, line))
            expect = "header"
        elif expect == "header":
            m = HEADER_RE.match(line)
            if not m:
                raise ConversionError("line %d: expected a chapter header "
                                      "'Book N', got %r" % (lineno, line))
            name = m.group(1)
            number = parse_number(m.group(2), "chapter", lineno)
            if books and books[-1][0] == name:
                want = len(books[-1][1]) + 1
                if number != want:
                    raise ConversionError("line %d: %s chapter %d where %d "
                                          "was expected" % (lineno, name, number, want))
            else:
                want_book = BOOKS[len(books)] if len(books) < len(BOOKS) else None
                if name != want_book:
                    raise ConversionError("line %d: book %r where %r was "
                                          "expected" % (lineno, name, want_book))
                if number != 1:
                    raise ConversionError("line %d: %s starts at chapter %d"
                                          % (lineno, name, number))
                books.append((name, []))
            chapter = (number, [])
            books[-1][1].append(chapter)
            expect = "blank-after-header"
        elif expect == "blank-after-header":
            if line != "":
                raise ConversionError("line %d: expected an empty line after "
                                      "the chapter header, got %r" % (lineno, line))
            expect = "first-verse"
        else:  # "first-verse" or "verse"
            if line == "" and expect == "verse":
                expect = "header"
                continue
            m = VERSE_RE.match(line)
            if not m:
                raise ConversionError("line %d: expected a verse line "
                                      "'  N text', got %r" % (lineno, line))
            number = parse_number(m.group(1), "verse", lineno)
            verses = chapter[1]
            want = len(verses) + 1
            if number != want:
                raise ConversionError("line %d: %s %d verse %d where %d was "
                                      "expected" % (lineno, books[-1][0],
                                                    chapter[0], number, want))
            verses.append((number, normalise_text(m.group(2), lineno)))
            expect = "verse"

    if expect != "verse":
        raise ConversionError("source ends in the middle of a chapter")
    chapters = sum(len(c) for _, c in books)
    verses = sum(len(v) for _, c in books for _, v in c)
    if (len(books), chapters, verses) != (len(BOOKS), EXPECTED_CHAPTERS,
                                          EXPECTED_VERSES):
        raise ConversionError(
            "source has %d books, %d chapters, %d verses; expected %d, %d, %d"
            % (len(books), chapters, verses, len(BOOKS), EXPECTED_CHAPTERS,
               EXPECTED_VERSES))
    return books


def find_markup(books):
    found = []
    for book, chapters in books:
        for chapter, verses in chapters:
            for verse, text in verses:
                chars = sorted(set(text) & set(MARKUP_ESCAPES))
                if chars:
                    found.append("%s %d:%d contains %s"
                                 % (book, chapter, verse, " ".join(chars)))
    return found


def escape(text):
    return "".join(MARKUP_ESCAPES.get(ch, ch) for ch in text)


def to_xml(books):
    out = ['<?xml version="1.0"?>', '<BIBLE NAME="%s">' % escape(BIBLE_NAME)]
    for book, chapters in books:
        out.append('    <BOOK NAME="%s">' % escape(RENAMED_BOOKS.get(book, book)))
        for chapter, verses in chapters:
            out.append('        <CHAPTER NUMBER="%d">' % chapter)
            for verse, text in verses:
                out.append('            <VERSE NUMBER="%d" TEXT="%s"/>'
                           % (verse, escape(text)))
            out.append("        </CHAPTER>")
        out.append("    </BOOK>")
    out.append("</BIBLE>")
    return ("\n".join(out) + "\n").encode("utf-8")


def write_output(path, data):
    if path is None or path == "-":
        sys.stdout.buffer.write(data)
        sys.stdout.buffer.flush()
        return
    # Write beside the target and rename, so a failed run never leaves a
    # half-written document behind.
    directory = os.path.dirname(os.path.abspath(path))
    if not os.path.isdir(directory):
        raise ConversionError("cannot write %s: directory does not exist"
                              % path)
    fd, tmp = tempfile.mkstemp(dir=directory, prefix=".kjv-to-xml-")
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        os.chmod(tmp, 0o644)
        os.replace(tmp, path)
    except BaseException:
        os.unlink(tmp)
        raise


def main(argv=None):
    parser = argparse.ArgumentParser(
        description="Convert the King James text printed by `bible` "
                    "(Debian package bible-kjv) into the reader's XML document.")
    parser.add_argument("-i", "--input", metavar="SOURCE",
                        help="read `bible -l100000 'Gen1:1-Rev22:21'` output "
                             "from SOURCE ('-' for stdin) instead of running "
                             "`bible`")
    parser.add_argument("--allow-markup", action="store_true",
                        help="escape & < > \" in verse text instead of failing")
    parser.add_argument("output", nargs="?",
                        help="document to write (default: stdout)")
    args = parser.parse_args(argv)

    try:
        books = parse(read_source(args.input))
        markup = find_markup(books)
        if markup:
            for item in markup:
                print("kjv-to-xml: %s" % item, file=sys.stderr)
            if not args.allow_markup:
                raise ConversionError(
                    "%d verses contain characters the plain text should not "
                    "have; rerun with --allow-markup to escape them"
                    % len(markup))
            print("kjv-to-xml: warning: escaped markup characters in %d verses"
                  % len(markup), file=sys.stderr)
        write_output(args.output, to_xml(books))
    except (ConversionError, OSError) as e:
        print("kjv-to-xml: error: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
