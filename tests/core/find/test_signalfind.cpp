/*
 * Checks the text search over several signal tables. The fixture parses a small board library,
 * builds one table from each of its two boards, and the tests write texts into single pins before
 * they search. Both tables are passed in a fixed order, so the table number of a hit is its place
 * in that list: 0 for DI3, 1 for DO2.
 */
#include "core/find/signalfind.h"

#include "core/board/boardlibrary.h"
#include "core/doc/signaltable.h"

#include <gtest/gtest.h>

namespace {

// Two boards of one connector: DI3 with three pins, DO2 with two.
class SignalFindTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QStringList lines = { "2",   "DI3", "3;0", "0;0", "1",     "3 X1",   "input",   "0~0;0~1;0~2;",
                                    "DO2", "0;0", "2;0", "1",   "2 XS1", "output", "0~0;0~1;" };
        QString error;
        ASSERT_TRUE(BoardLibrary::parse(lines, "lib.pl", &m_library, &error)) << error.toStdString();
        m_first.buildFromBoard(m_library.findBoard("DI3"));
        m_second.buildFromBoard(m_library.findBoard("DO2"));
        // The tests write to pin 2 of the first table and pin 1 of the second, so a wrong pin
        // count stops the setup and the test body does not run.
        ASSERT_EQ(m_first.connector(0).pinCount(), 3);
        ASSERT_EQ(m_second.connector(0).pinCount(), 2);
    }

    FindHits find(const QString &text, Qt::CaseSensitivity cs = Qt::CaseInsensitive) const
    {
        return findInTables({ &m_first, &m_second }, text, cs);
    }

    BoardLibrary m_library;
    SignalTable m_first;
    SignalTable m_second;
};

struct Where
{
    int table, connector, pin;
    FindHit::Field field;
    QString text;
};

void expectHits(const FindHits &hits, const std::vector<Where> &expected)
{
    // A wrong count leaves the helper here, so at() below stays within the hits.
    ASSERT_EQ(hits.size(), int(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const FindHit &hit = hits.at(int(i));
        const Where &want = expected.at(i);
        EXPECT_EQ(hit.table, want.table) << i;
        EXPECT_EQ(hit.connector, want.connector) << i;
        EXPECT_EQ(hit.pin, want.pin) << i;
        EXPECT_EQ(hit.field, want.field) << i;
        EXPECT_EQ(hit.text, want.text) << i;
    }
}

} // namespace

TEST_F(SignalFindTest, findsEveryFieldOfEveryTableInOrder)
{
    // Pin 2 is written before pin 0, yet the hits come by table, then by pin, and within one pin
    // the aux text precedes the comment. The lower-case search word also has to match Cyrillic
    // capitals.
    m_first.setSignal(0, 2, QStringLiteral("Насос_пуск"));
    m_first.setComment(0, 0, QStringLiteral("кнопка НАСОС"));
    m_first.setAuxText(0, 1, QStringLiteral("насосная"));
    m_second.setSignal(0, 1, QStringLiteral("pump"));
    m_second.setAuxText(0, 1, QStringLiteral("насос 2"));
    m_second.setComment(0, 1, QStringLiteral("насос"));

    const FindHits hits = find(QStringLiteral("насос"));
    expectHits(hits,
               { { 0, 0, 0, FindHit::Comment, QStringLiteral("кнопка НАСОС") },
                 { 0, 0, 1, FindHit::AuxText, QStringLiteral("насосная") },
                 { 0, 0, 2, FindHit::Signal, QStringLiteral("Насос_пуск") },
                 { 1, 0, 1, FindHit::AuxText, QStringLiteral("насос 2") },
                 { 1, 0, 1, FindHit::Comment, QStringLiteral("насос") } });
    EXPECT_EQ(hits.first().connectorName, m_first.connector(0).name);
    EXPECT_EQ(hits.first().pinLabel, m_first.pin(0, 0).pinLabel);
    EXPECT_EQ(hits.last().connectorName, m_second.connector(0).name);
}

TEST_F(SignalFindTest, caseSensitiveSearchKeepsTheLetterCase)
{
    m_first.setSignal(0, 0, QStringLiteral("Door"));
    m_first.setSignal(0, 1, QStringLiteral("door_2"));
    m_second.setComment(0, 0, QStringLiteral("DOOR"));

    expectHits(find("door", Qt::CaseSensitive), { { 0, 0, 1, FindHit::Signal, "door_2" } });
    EXPECT_EQ(find("door", Qt::CaseInsensitive).size(), 3);
}

TEST_F(SignalFindTest, blankTextFindsNothingAndNullTablesKeepTheirIndex)
{
    m_second.setSignal(0, 0, QStringLiteral("a b"));
    EXPECT_TRUE(find(QString()).isEmpty());
    EXPECT_TRUE(find(QStringLiteral(" ")).isEmpty());

    // The null table is skipped but still counted, so the hit in m_second reports table 1, not 0.
    const FindHits hits = findInTables({ nullptr, &m_second }, QStringLiteral("a b"), Qt::CaseInsensitive);
    expectHits(hits, { { 1, 0, 0, FindHit::Signal, "a b" } });
}
