/*
 * Flattens a tree of books into lines and builds the small documents such trees are parsed from.
 * Each sample book stands beside the lines describeTree() gives for its tree, so a change to one
 * needs the same change in the other.
 */
#include "scripturetree.h"

#include "bibleelement.h"

QStringList describeTree(const QList<BibleElement *> &p_Books)
{
    QStringList tree;
    for (BibleElement *book : p_Books) {
        tree.append(QStringLiteral("B ") + book->name());
        for (BibleElement *chapter : book->elements()) {
            tree.append(QStringLiteral("C ") + chapter->name());
            for (BibleElement *verse : chapter->elements())
                tree.append(QStringLiteral("V ") + verse->name() + QStringLiteral(" = ") +
                            verse->text(0));
        }
    }
    return tree;
}

QByteArray bible(const QByteArray &p_Books)
{
    return "<?xml version=\"1.0\"?>\n<BIBLE NAME=\"Test\">\n" + p_Books + "\n</BIBLE>\n";
}

const QByteArray genesis = "<BOOK NAME=\"Genesis\"><CHAPTER NUMBER=\"1\">"
                           "<VERSE NUMBER=\"1\" TEXT=\"In the beginning\"/>"
                           "<VERSE NUMBER=\"2\" TEXT=\"And the earth\"/></CHAPTER></BOOK>";
// The XML holds bare numbers, while the tree's names are full labels: verse 2 in chapter 1 of
// Genesis is "Genesis 1:2".
const QStringList genesisTree = {"B Genesis", "C Genesis 1", "V Genesis 1:1 = In the beginning",
                                 "V Genesis 1:2 = And the earth"};
const QByteArray exodus = "<BOOK NAME=\"Exodus\"><CHAPTER NUMBER=\"1\">"
                          "<VERSE NUMBER=\"1\" TEXT=\"Now these\"/></CHAPTER></BOOK>";
const QStringList exodusTree = {"B Exodus", "C Exodus 1", "V Exodus 1:1 = Now these"};
