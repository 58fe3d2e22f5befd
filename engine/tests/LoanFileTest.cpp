// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestValues.h"
#include "engine/HeaderInputs.h"
#include "engine/LoanFile.h"
#include "engine/LoanFileCache.h"
#include "engine/LoanLimits.h"
#include "engine/Rounding.h"
#include "engine/ScheduleMath.h"
#include "engine/tests/FuzzChecks.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <random>

namespace quorvale {
namespace {

using namespace std::chrono;

using namespace test_values;

// The first and last records of the worked example, the seed loan 100,000 at
// 7.5 % for 30 years from 11/10/1997, and its summary as stored (360 · 699.21
// = 251,715.60, of it 151,715.60 interest).
LoanFile exampleStart() {
    LoanFile f;
    f.header.name = "Home";
    f.header.amount = m("100000");
    f.header.rate = 7.5f;
    f.header.term = 30;
    f.header.start = 1997y / November / 10;
    f.header.kind = LoanKind::Fixed;
    PaymentRecord r;
    r.yearTag = "Year 1";
    r.setPaymentTag("Payment 1");
    r.date = 1997y / December / 10;
    r.rate = 7.5f;
    r.payment = m("699.2145");
    r.interest = m("625");
    r.principal = m("74.2145");
    r.balance = m("99925.7855");
    f.records.push_back(r);
    r.yearTag = "Year 30";
    r.setPaymentTag("Payment 360");
    r.date = 2027y / November / 10;
    r.interest = m("4.343");
    r.principal = m("694.8715");
    r.balance = m(".0083");
    f.records.push_back(r);
    f.summary = LoanSummary{m("151715.6"), m("251715.6"), m("251715.6"), Money()};
    return f;
}

constexpr const char* kExampleBytes =
    "\"Loan Name: \",\"Home\"\r\n"
    "\"Amount of Loan ($): \",100000\r\n"
    "\"Initial Interest Rate (%): \",7.5\r\n"
    "\"Years in Loan: \",30\r\n"
    "\"Loan Starting Date: \",#1997-11-10#\r\n"
    "\"Loan Type: \",\"Fixed Rate\"\r\n"
    "\"Year 1\",\"Payment 1\",#1997-12-10#,7.5,699.2145,625,74.2145,0,99925.7855\r\n"
    "\"Year 30\",\"Payment 360\",#2027-11-10#,7.5,699.2145,4.343,694.8715,0,.0083\r\n"
    "\"*****\"\r\n"
    "\"Loan Summary\"\r\n"
    "\"Interest Payment for the Entire Loan($): \",151715.6\r\n"
    "\"Payment for the Entire Loan($): \",251715.6\r\n"
    "\"Payment without Any Prepayments($): \",251715.6\r\n"
    "\"Interest Saved($): \",0\r\n";

TEST(LoanFileText, WritesTheExactBytes) { EXPECT_EQ(writeLoanFile(exampleStart()), kExampleBytes); }

TEST(LoanFileText, ReadsBackWhatItWrote) {
    const auto read = readLoanFile(kExampleBytes);
    ASSERT_TRUE(read.ok()) << read.error().message;
    const LoanFile& f = read.value();
    EXPECT_EQ(f.header.name, "Home");
    EXPECT_EQ(f.header.amount, m("100000"));
    EXPECT_EQ(f.header.unit(), TermUnit::Years);
    EXPECT_FALSE(f.header.isOldLayout());
    ASSERT_EQ(f.records.size(), 2u);
    EXPECT_EQ(f.records[1].number(), 360);
    EXPECT_EQ(f.records[1].year(), 30);
    EXPECT_EQ(f.records[1].balance, m(".0083"));
    ASSERT_TRUE(f.summary);
    EXPECT_EQ(f.summary->totalInterest, m("151715.6"));
    EXPECT_EQ(writeLoanFile(f), kExampleBytes);
}

// A file an editor saved with a UTF-8 byte order mark is the same loan: it
// was refused with 'Expected "Loan Name: " but found ""Loan Name: ""'.
TEST(LoanFileText, AByteOrderMarkIsReadPast) {
    const std::string marked = "\xEF\xBB\xBF" + std::string(kExampleBytes);
    for (const auto& read : {readLoanFile(marked), readLoanFileItemByItem(marked)}) {
        ASSERT_TRUE(read.ok()) << read.error().message;
        EXPECT_EQ(writeLoanFile(*read), kExampleBytes);
    }
    const HeaderInputs header = readHeaderInputs(std::optional<std::string>(marked), LocaleRules());
    EXPECT_EQ(header.state, HeaderState::Valid);
    EXPECT_EQ(header.loanName, "Home");
    // Only at the start, and only the whole mark.
    EXPECT_FALSE(readLoanFile("\xEF\xBB" + std::string(kExampleBytes)));
    EXPECT_FALSE(readLoanFile("\xEF\xBB\xBF\xEF\xBB\xBF" + std::string(kExampleBytes)));
}

// The same bytes give the very same file (parsed once); other bytes, or bytes
// that do not read, never hand back what was read before.
TEST(LoanFileCache, ParsesTheSameBytesOnce) {
    LoanFileCache cache;
    const auto first = cache.read(kExampleBytes);
    ASSERT_TRUE(first.ok()) << first.error().message;
    const auto again = cache.read(kExampleBytes);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->get(), first->get());

    LoanFile renamed = exampleStart();
    renamed.header.name = "Cabin";
    const auto other = cache.read(writeLoanFile(renamed));
    ASSERT_TRUE(other.ok());
    EXPECT_EQ((*other)->header.name, "Cabin");
    EXPECT_EQ((*first)->header.name, "Home");  // a file handed out stays as it was

    const std::string cut = std::string(kExampleBytes).substr(0, 200);
    const auto damaged = cache.read(cut);
    ASSERT_FALSE(damaged.ok());
    EXPECT_EQ(damaged.error().message, readLoanFile(cut).error().message);
    const auto back = cache.read(kExampleBytes);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ((*back)->header.name, "Home");
    EXPECT_EQ(writeLoanFile(**back), kExampleBytes);
}

// Record lines go straight into one buffer with fast paths for plain tags,
// four-digit years and repeated rates: every other case must give the bytes
// each item gives on its own.
TEST(LoanFileText, OddRecordItemsAreWrittenAsEachItemAlone) {
    PaymentRecord r;
    r.yearTag = "Year \"1\"";
    r.setPaymentTag(std::string(100, 'x') + "\xC3\xA9");
    r.date = 10000y / January / 5;
    r.rate = 1e-40f;
    r.payment = Money::fromUnits(std::numeric_limits<std::int64_t>::min());
    r.interest = m("-0.5");
    r.principal = Money::fromUnits(10);
    r.balance = Money::fromWhole(1000000);
    EXPECT_EQ(recordLine(r),
              "\"Year \x94"
              "1\x94\",\"" +
                  std::string(100, 'x') + "\xE9\",#10000-01-05#," + rateFileText(1e-40f) +
                  ",-922337203685477.5808,-.5,.001,0,1000000\r\n");

    LoanFile f = exampleStart();
    f.records.push_back(r);
    r.date = Date{year(-5), January, day(1)};
    for (const float rate : {7.5f, 7.5f, 8.25f, 7.5f, -0.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), 3.4e38f}) {
        r.rate = rate;
        f.records.push_back(r);
    }
    std::string itemByItem = headerLines(f.header);
    for (const auto& record : f.records) itemByItem += recordLine(record);
    itemByItem += summaryLines(*f.summary);
    EXPECT_EQ(writeLoanFile(f), itemByItem);
    EXPECT_NE(itemByItem.find(",#-005-01-01#,8.25,"), std::string::npos);
}

// The tags' fast path takes words of four and eight bytes at a time: every
// byte value, at every place of a tag of every length up to two words, is
// written as the careful way writes it (a double quote as the typographic
// closing quote, a line break as a blank, the rest in Windows-1252).
TEST(LoanFileText, EveryByteOfATagIsWrittenAsTheCarefulWayWritesIt) {
    const auto carefully = [](const std::string& tag) {
        std::string storable;
        for (const char c : tag) {
            if (c == '"') storable += "\xE2\x80\x9D";
            else if (c == '\r' || c == '\n') storable += ' ';
            else storable += c;
        }
        return "\"" + utf8ToWindows1252(storable) + "\"";
    };
    PaymentRecord r;
    for (std::size_t length = 1; length <= 16; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            for (int byte = 0; byte < 256; ++byte) {
                std::string tag(length, 'a');
                tag[at] = static_cast<char>(byte);
                r.yearTag = tag;
                r.setPaymentTag(tag);
                std::string tags = carefully(tag);
                tags += ',';
                tags += tags;
                ASSERT_EQ(recordLine(r).substr(0, tags.size()), tags)
                    << "byte " << byte << " at " << at << " of " << length;
            }
        }
    }
}

TEST(LoanFileText, TermFormsAndLabels) {
    LoanFile f = exampleStart();
    f.header.term = 15.5;
    EXPECT_NE(writeLoanFile(f).find("\"Years in Loan: \",15.5\r\n"), std::string::npos);
    f.header.termForm = TermForm::Integer;
    EXPECT_NE(writeLoanFile(f).find("\"Years in Loan: \",16\r\n"), std::string::npos);
    f.header.termLabel = std::string(labels::kMonths);
    f.header.term = 180;
    const std::string bytes = writeLoanFile(f);
    EXPECT_NE(bytes.find("\"Months in Loan: \",180\r\n"), std::string::npos);
    const auto read = readLoanFile(bytes);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().header.term, 180);
}

TEST(LoanFileText, DescriptionsWithCommasQuotesAndAccents) {
    LoanFile f = exampleStart();
    f.header.name = "Caf\xC3\xA9, \"big\" house \xE2\x82\xAC";  // Café, "big" house €
    const std::string bytes = writeLoanFile(f);
    // Windows-1252 on disk: é is E9, € is 80, quotes become the typographic closing quote 94.
    EXPECT_NE(bytes.find("\"Caf\xE9, \x94"
                         "big\x94 house \x80\""),
              std::string::npos);
    const auto read = readLoanFile(bytes);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->header.name,
              "Caf\xC3\xA9, \xE2\x80\x9D"
              "big\xE2\x80\x9D house \xE2\x82\xAC");
    // A character outside the code page is stored as a question mark.
    EXPECT_EQ(utf8ToWindows1252("\xE4\xB8\xAD"), "?");
}

// A description no person would type is cut to 1,000 characters on reading,
// with a note; one of 1,000 is read as it stands.
TEST(LoanFileText, LongDescriptionsAreCutWithANote) {
    const struct {
        std::size_t length;
        bool cut;
    } cases[] = {{1000, false}, {1001, true}, {200000, true}};
    for (const auto& c : cases) {
        LoanFile f = exampleStart();
        f.header.name.clear();
        for (std::size_t k = 0; k < c.length; ++k) f.header.name += "\xC3\xA9";  // é: one byte on disk, two in UTF-8
        const auto read = readLoanFile(writeLoanFile(f));
        ASSERT_TRUE(read.ok()) << c.length;
        const LoanFile& back = read.value();
        EXPECT_EQ(characterCount(back.header.name), std::min<std::size_t>(c.length, kMaxDescriptionLength));
        EXPECT_EQ(back.header.name.substr(0, 2), "\xC3\xA9");
        ASSERT_EQ(back.notes.size(), c.cut ? 1u : 0u) << c.length;
        if (c.cut) {
            EXPECT_NE(back.notes[0].find(std::to_string(c.length) + " characters"), std::string::npos);
        }
        EXPECT_EQ(back.records.size(), f.records.size());
    }
}

TEST(LoanFileText, ItemsAreReadByPositionAcrossLines) {
    ItemReader items("  \"a b\" junk,  12 ,#1997-12-10#\r\n,\"\"\r\n.0083");
    const char* texts[] = {"a b", "12", "1997-12-10", "", "", ".0083"};
    const Item::Kind kinds[] = {Item::Kind::Quoted, Item::Kind::Bare,   Item::Kind::DateLiteral,
                                Item::Kind::Bare,   Item::Kind::Quoted, Item::Kind::Bare};
    for (int i = 0; i < 6; ++i) {
        auto item = items.next();
        ASSERT_TRUE(item) << i;
        EXPECT_EQ(item->text, texts[i]) << i;
        EXPECT_EQ(item->kind, kinds[i]) << i;
    }
    EXPECT_FALSE(items.next());
}

TEST(LoanFileText, OlderLayoutHasNoTypeAndNoSummary) {
    std::string bytes = kExampleBytes;
    bytes.erase(bytes.find("\"Loan Type: \""), std::string("\"Loan Type: \",\"Fixed Rate\"\r\n").size());
    bytes.erase(bytes.find("\"*****\""));
    const auto read = readLoanFile(bytes);
    ASSERT_TRUE(read.ok()) << read.error().message;
    const LoanFile& f = read.value();
    EXPECT_TRUE(f.header.isOldLayout());
    EXPECT_EQ(f.records.size(), 2u);
    EXPECT_FALSE(f.summary);
    EXPECT_EQ(writeLoanFile(f), bytes);
}

TEST(LoanFileText, MalformedFilesAreReportedNotCrashedOn) {
    const std::string good = kExampleBytes;
    // Every truncation of a valid file is either the whole file or an error.
    for (std::size_t n = 0; n < good.size(); ++n) {
        const auto read = readLoanFile(std::string_view(good).substr(0, n));
        if (read) {
            const LoanFile* f = &*read;
            // Cutting inside the final CRLF still reads; so does a cut right after
            // the starting date, which reads as an older layout without records.
            const bool headerOnly = f->header.isOldLayout() && f->records.empty();
            EXPECT_TRUE(n >= good.size() - 2 || headerOnly) << n;
        } else {
            EXPECT_NE(read.error().message.find("not a valid Loan File"), std::string::npos);
        }
    }
    const char* bad[] = {
        "",
        "garbage",
        "\"Loan Name: \"",
        "\"Loan Name: \",\"x\"\r\n\"Amount of Loan ($): \",abc\r\n",
        "\"Loan Name: \",\"x\"\r\n\"Amount of Loan ($): \",1e999\r\n",
        "\"Loan Name: \",\"x\"\r\n\"Amount of Loan ($): \",99999999999999999999999\r\n",
    };
    for (const char* b : bad) EXPECT_FALSE(readLoanFile(b).ok()) << b;

    std::string wrongDate = good;
    wrongDate.replace(wrongDate.find("#1997-12-10#"), 12, "#1997-02-30#");
    EXPECT_FALSE(readLoanFile(wrongDate).ok());
}

// The reader keeps the limits of New Loan Calculation, so that every file it
// accepts can be shown, printed, charted and updated. Each case edits one
// item of the example file: at a limit it reads, just past it the file is
// refused with a message that names the value.
struct LimitCase {
    const char* name;
    const char* from;  // an item of kExampleBytes
    std::string to;
    const char* refusal;  // a part of the message, or nullptr when the file reads
};

const LimitCase kLimitCases[] = {
    {"largest amount", ",100000\r", ",100000000000\r", nullptr},
    {"amount a ten-thousandth past", ",100000\r", ",100000000000.0001\r", "is above 100000000000"},
    {"amount of the largest Money", ",100000\r", ",922337203685477.5807\r", "922337203685477.5807 is above"},
    {"amount beyond Money", ",100000\r", ",922337203685477.5808\r", "is not an amount"},
    {"smallest amount", ",100000\r", ",.01\r", nullptr},
    {"amount below a cent", ",100000\r", ",.0099\r", "is below .01, the smallest"},
    {"amount of zero", ",100000\r", ",0\r", "is below .01"},
    {"negative amount", ",100000\r", ",-5\r", "is below .01"},
    {"rate of zero", ",7.5\r", ",0\r", nullptr},
    {"largest single rate", ",7.5\r", ",3.4028234e38\r", nullptr},
    {"rate past single", ",7.5\r", ",1e39\r", "\"1e39\" is not a number a rate can hold"},
    {"negative rate", ",7.5\r", ",-.5\r", "is negative"},
    {"record rate past single", ",7.5,699", ",1e39,699", "\"1e39\" is not a number a rate can hold"},
    {"negative record rate", ",7.5,699", ",-1,699", "Payment 1: The rate -1 is negative"},
    {"most months", "\"Years in Loan: \",30", "\"Months in Loan: \",32767", nullptr},
    {"months past", "\"Years in Loan: \",30", "\"Months in Loan: \",32768", "gives more than 32767 payments"},
    {"most years", "\"Years in Loan: \",30", "\"Years in Loan: \",2730.5", nullptr},
    {"years past", "\"Years in Loan: \",30", "\"Years in Loan: \",2730.7", "gives more than 32767 payments"},
    {"term of zero", "\"Years in Loan: \",30", "\"Years in Loan: \",0", "is not more than zero"},
    {"term without a payment", "\"Years in Loan: \",30", "\"Years in Loan: \",.04", "too short for a single payment"},
    {"term beyond double", "\"Years in Loan: \",30", "\"Years in Loan: \",1e999", "is not a number"},
    {"first starting date", "#1997-11-10#", "#0001-01-01#", nullptr},
    {"last starting date", "#1997-11-10#", "#9999-12-31#", nullptr},
    {"starting date past", "#1997-11-10#", "#10000-01-01#", "is not a date"},
    {"last payment date", "#1997-12-10#", "#9999-12-31#", nullptr},
    {"payment date past", "#1997-12-10#", "#10000-01-01#", "Payment 1: The date 10000-01-01 lies after 9999-12-31"},
    {"extra at the file limit", ",74.2145,0,", ",74.2145,399999999990000,", nullptr},
    {"amounts adding up past", ",74.2145,0,", ",74.2145,399999999999999,", "add up to beyond 400000000000000"},
    {"amount past the file limit", ",74.2145,0,", ",74.2145,400000000000000.0001,", "is beyond what a loan"},
    {"balance past the file limit", ",0,99925.7855", ",0,-400000000000000.0001",
     "Payment 1: The amount -400000000000000.0001"},
    {"the most negative amount", ",625,74.2145,", ",-922337203685477.5808,74.2145,",
     "Payment 1: The amount -922337203685477.5808"},
    {"summary past", ",151715.6\r", ",922337203685477.5807\r", "The loan summary's amount"},
    // Tags are text; their numbers are checked where they are used.
    {"payment tag past int", "\"Payment 1\"", "\"Payment 6666666666\"", nullptr},
};

TEST(LoanFileText, ReaderKeepsTheLimitsOfNewLoanCalculation) {
    for (const LimitCase& c : kLimitCases) {
        std::string bytes = kExampleBytes;
        const auto at = bytes.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.name;
        bytes.replace(at, std::string_view(c.from).size(), c.to);
        const auto read = readLoanFile(bytes);
        if (!c.refusal) {
            EXPECT_TRUE(read.ok()) << c.name << ": " << read.error().message;
            continue;
        }
        ASSERT_FALSE(read) << c.name;
        const std::string& message = read.error().message;
        EXPECT_EQ(message.rfind("The file is not a valid Loan File. ", 0), 0u) << c.name << ": " << message;
        EXPECT_NE(message.find(c.refusal), std::string::npos) << c.name << ": " << message;
    }
}

// A tag's number beyond the most payments a loan has numbers nothing: the
// windows' arithmetic on year and payment numbers (12 x 199999999 once
// overflowed) never sees it.
TEST(LoanFileText, TagNumbersBeyondTheMostPaymentsNumberNothing) {
    const struct {
        const char* year;
        const char* payment;
        int yearNumber;
        int paymentNumber;
    } cases[] = {
        {"Year 32767", "Payment 32767", 32767, 32767},
        {"Year 32768", "Payment 32768", -1, -1},
        {"Year 200000000", "Payment 6666666666", -1, -1},
        {"Year 3O", "Payment -1", -1, -1},
        {"Year", "Payment 1", -1, 1},
        // Leading zeros, signs, blanks and nothing at all, around five digits.
        {"Year 007", "Payment 0", 7, 0},
        {"Year 000001", "Payment 0000032767", 1, 32767},
        {"Year 99999", "Payment +1", -1, -1},
        {"Year 1 ", "Payment ", -1, -1},
        {"Year -0", "Payment 1e3", -1, -1},
    };
    for (const auto& c : cases) {
        PaymentRecord r;
        r.yearTag = c.year;
        r.setPaymentTag(c.payment);
        EXPECT_EQ(r.year(), c.yearNumber) << c.year;
        EXPECT_EQ(r.number(), c.paymentNumber) << c.payment;
    }
}

// A record numbered by the program has the tag and the number of the tag
// read back, whatever the number.
TEST(LoanFileText, NumberedRecordsKeepTheNumberTheirTagReads) {
    for (const int number : {0, 1, 9, 10, 360, 32767, 32768, 100000, -1, std::numeric_limits<int>::min()}) {
        PaymentRecord numbered;
        numbered.setPaymentNumber(number);
        PaymentRecord tagged;
        tagged.setPaymentTag(paymentTagText(number));
        EXPECT_EQ(numbered.paymentTag(), tagged.paymentTag()) << number;
        EXPECT_EQ(numbered.number(), tagged.number()) << number;
    }
}

// The loan kind keeps any text it does not know, so that a file written by
// hand keeps its kind byte for byte; such a kind computes monthly.
TEST(LoanFileText, KindTextsReadOnceAndWrittenBackAsRead) {
    const struct {
        const char* text;
        std::optional<LoanKind> kind;
        bool biweekly;
    } cases[] = {
        {"Fixed Rate", LoanKind::Fixed, false}, {"Adjustable Rate", LoanKind::Adjustable, false},
        {"Biweekly", LoanKind::Biweekly, true}, {"", std::nullopt, false},
        {"Balloon", std::nullopt, false},       {"biweekly", std::nullopt, false},
        {"Biweekly ", std::nullopt, false},     {"Caf\xC3\xA9, \"lake\"", std::nullopt, false},
    };
    for (const auto& c : cases) {
        const StatedKind kind = StatedKind::fromText(c.text);
        EXPECT_EQ(kind.known(), c.kind) << c.text;
        EXPECT_EQ(kind.text(), c.text);
        EXPECT_EQ(kind.biweekly(), c.biweekly) << c.text;
        EXPECT_EQ(paymentsPerYear(kind), c.biweekly ? 26 : 12) << c.text;
        if (c.kind) EXPECT_EQ(kind, StatedKind(*c.kind)) << c.text;
        else EXPECT_NE(kind, StatedKind(LoanKind::Fixed)) << c.text;
    }
    for (const char* text : {"Balloon", ""}) {
        std::string bytes = kExampleBytes;
        const std::string line = "\"Loan Type: \",\"Fixed Rate\"";
        bytes.replace(bytes.find(line), line.size(), "\"Loan Type: \",\"" + std::string(text) + "\"");
        const auto read = readLoanFile(bytes);
        ASSERT_TRUE(read) << read.error().message;
        const LoanFile& f = *read;
        EXPECT_EQ(f.header.kind.text(), text);
        EXPECT_FALSE(f.header.kind.known()) << text;
        EXPECT_EQ(writeLoanFile(f), bytes) << text;
    }
}

// A schedule's tags are counted up from the record before: across every
// change in the number of digits, and after a number that does not follow.
TEST(LoanFileText, ScheduleTagsCountUpAcrossEveryDigitCount) {
    std::vector<PaymentRecord> records;
    schedule::RecordAppender appender(records);
    std::vector<int> numbers;
    for (int k = 1; k <= 10001; ++k) numbers.push_back(k);
    for (const int k : {5, 9, 99, 100, 32767, 0, -1, 1, 1}) numbers.push_back(k);
    for (const int k : numbers) appender.append((k - 1) / 12 + 1, k, Date{}, 7.5f, schedule::PaymentStep{});
    ASSERT_EQ(records.size(), numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        ASSERT_EQ(records[i].paymentTag(), paymentTagText(numbers[i])) << i;
        PaymentRecord tagged;
        tagged.setPaymentTag(paymentTagText(numbers[i]));
        ASSERT_EQ(records[i].number(), tagged.number()) << i;
        ASSERT_EQ(records[i].yearTag, yearTagText((numbers[i] - 1) / 12 + 1)) << i;
    }
}

// The five bytes Windows-1252 leaves unassigned read as the control
// characters of the same number and write back as the same bytes: a tag
// holding one once read as U+FFFD, wrote back as "?" and, one byte shorter,
// put its digits where a tag's number is read (the fuzzer's find).
TEST(LoanFileText, UnassignedBytesWriteBackUnchanged) {
    EXPECT_EQ(windows1252ToUtf8("\x81\x8D\x8F\x90\x9D"), "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
    EXPECT_EQ(utf8ToWindows1252("\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"), "\x81\x8D\x8F\x90\x9D");
    EXPECT_EQ(utf8ToWindows1252(windows1252ToUtf8("\x80\x8E\x9F\xE9")), "\x80\x8E\x9F\xE9");

    std::string bytes = kExampleBytes;
    bytes.replace(bytes.find("\"Year 30\""), 9, "\"&\\\x8F\x02 66666666661\"");
    const auto read = readLoanFile(bytes);
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(writeLoanFile(read.value()), bytes);
}

TEST(LoanFileText, ReaderRefusesMorePaymentsThanALoanCanHave) {
    std::string bytes(kExampleBytes);
    bytes.erase(bytes.find("\"*****\""));
    const std::string record = "\"Year 1\",\"Payment 1\",#1997-12-10#,7.5,1,1,0,0,100000\r\n";
    std::string records;
    for (int k = 2; k < kMaxPayments; ++k) records += record;  // after the example's two
    const std::string summary = std::string(kExampleBytes).substr(std::string(kExampleBytes).find("\"*****\""));
    EXPECT_TRUE(readLoanFile(bytes + records + summary).ok());
    const auto read = readLoanFile(bytes + records + record + summary);
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().message.find("more than 32767 payments"), std::string::npos);
}

// ---- the opening of a loan ------------------------------------------------------

// A loan of `count` records numbered from 1 on, each with a balance of its own.
LoanFile numberedLoan(int count) {
    LoanFile f = exampleStart();
    const PaymentRecord first = f.records.front();
    f.records.clear();
    for (int i = 1; i <= count; ++i) {
        PaymentRecord r = first;
        r.yearTag = yearTagText((i - 1) / 12 + 1);
        r.setPaymentNumber(i);
        r.balance = Money::fromWhole(100000 - i);
        f.records.push_back(r);
    }
    return f;
}

std::vector<std::string> recordLines(const std::vector<PaymentRecord>& records) {
    std::vector<std::string> lines;
    lines.reserve(records.size());
    for (const auto& r : records) lines.push_back(recordLine(r));
    return lines;
}

auto wanting(int records) {
    return [records](const LoanHeader&) { return records; };
}

// The first records, the last and the summary, from the whole bytes or from
// both ends of them (the head cut in the middle of a line after the records
// wanted, the tail in the middle of one before the last).
TEST(LoanFileOpening, ReadsTheFirstRecordsTheLastAndTheSummary) {
    LoanFile file = numberedLoan(2000);
    // The lender rules block after the summary is read from the tail too.
    file.rules.rounding = RoundingRule::Cents;
    file.rules.interest = InterestRounding::Down;
    const std::string bytes = writeLoanFile(file);
    const std::vector<std::string> all = recordLines(file.records);
    for (const int wanted : {0, 1, 24, 1999, 2000, 2500}) {
        SCOPED_TRACE(wanted);
        std::vector<std::string> expected(all.begin(), all.begin() + std::min(wanted, 2000));
        if (wanted < 2000) expected.push_back(all.back());
        const std::size_t afterWanted = bytes.find(wanted < 2000 ? all[static_cast<std::size_t>(wanted)] : "\"*****\"");
        const std::size_t headEnd = afterWanted + 37;
        const std::size_t tailStart = bytes.size() - 600;  // the summary and the rules are some 370 bytes
        std::vector<std::pair<std::string_view, std::optional<std::string_view>>> reads = {{bytes, std::nullopt}};
        if (headEnd < tailStart)
            reads.push_back({std::string_view(bytes).substr(0, headEnd), std::string_view(bytes).substr(tailStart)});
        for (const auto& [head, tail] : reads) {
            const auto read = readLoanFileOpening(head, tail, wanting(wanted));
            ASSERT_TRUE(read) << read.error().message;
            EXPECT_EQ(headerLines(read->header), headerLines(file.header));
            EXPECT_EQ(recordLines(read->records), expected);
            ASSERT_TRUE(read->summary);
            EXPECT_EQ(summaryLines(*read->summary), summaryLines(*file.summary));
            EXPECT_EQ(read->rules, file.rules);
            EXPECT_TRUE(sameOpening(*read, file));
        }
    }
}

// The whole read stops at the summary; the opening reads from the end of the
// file: a record and a summary written after the file's own differ from it.
TEST(LoanFileOpening, SomethingAfterTheSummaryIsNotTheOpening) {
    const LoanFile file = numberedLoan(30);
    const std::string bytes = writeLoanFile(file);
    LoanFile other = numberedLoan(31);
    other.summary->totalInterest = m("1");
    const std::string lastRecord = recordLine(other.records.back());
    const std::string after = bytes + lastRecord + summaryLines(*other.summary);
    const auto whole = readLoanFile(after);
    ASSERT_TRUE(whole) << whole.error().message;
    EXPECT_EQ(whole->records.size(), 30u);
    const auto opening = readLoanFileOpening(after, std::nullopt, wanting(12));
    ASSERT_TRUE(opening) << opening.error().message;
    EXPECT_FALSE(sameOpening(*opening, *whole));
    const auto own = readLoanFileOpening(bytes, std::nullopt, wanting(12));
    ASSERT_TRUE(own);
    EXPECT_TRUE(sameOpening(*own, *whole));
}

// A page further on passes over the lines before it unread: damage there is
// found by the whole read alone, as damage between the ends is.
TEST(LoanFileOpening, PassesOverTheRecordsBeforeThePage) {
    const LoanFile file = numberedLoan(2000);
    const std::string bytes = writeLoanFile(file);
    const std::vector<std::string> all = recordLines(file.records);
    const auto page = [](int skipped, int upTo) {
        return [=](const LoanHeader&) { return OpeningRecords{.skipped = skipped, .upTo = upTo}; };
    };
    std::vector<std::string> expected(all.begin() + 99, all.begin() + 112);
    expected.push_back(all.back());
    const std::size_t headEnd = bytes.find(all[112]) + 37;
    const std::string_view whole(bytes);
    for (const auto& [head, tail] : std::vector<std::pair<std::string_view, std::optional<std::string_view>>>{
             {whole, std::nullopt}, {whole.substr(0, headEnd), whole.substr(bytes.size() - 600)}}) {
        const auto read = readLoanFileOpening(head, tail, page(99, 112));
        ASSERT_TRUE(read) << read.error().message;
        EXPECT_EQ(recordLines(read->records), expected);
        EXPECT_TRUE(sameOpening(*read, file));
    }

    std::string damaged = bytes;
    const std::string_view payment50 = all[49];
    damaged.replace(damaged.find(payment50) + payment50.find("#,") + 2, 3, "x.x");
    EXPECT_FALSE(readLoanFile(damaged));
    const auto passedOver = readLoanFileOpening(damaged, std::nullopt, page(99, 112));
    ASSERT_TRUE(passedOver) << passedOver.error().message;
    EXPECT_EQ(recordLines(passedOver->records), expected);
    EXPECT_FALSE(readLoanFileOpening(damaged, std::nullopt, page(0, 112)));

    // A page beyond the end: every record is read, as from the first.
    const auto beyond = readLoanFileOpening(bytes, std::nullopt, page(2500, 2512));
    ASSERT_TRUE(beyond) << beyond.error().message;
    EXPECT_EQ(recordLines(beyond->records), all);
    // Lines that are not one record each do not give the records asked for.
    std::string joined = bytes;
    joined.erase(joined.find(all[10]) - 2, 2);
    EXPECT_FALSE(readLoanFileOpening(joined, std::nullopt, page(99, 112)));
}

// What the ends do not hold is not read from them: the caller then reads the
// whole file, which alone finds damage between the ends.
TEST(LoanFileOpening, RefusesWhatTheEndsDoNotHold) {
    const std::string bytes = writeLoanFile(numberedLoan(2000));
    const std::string_view whole(bytes);
    const std::size_t payment100 = bytes.find("\"Payment 100\"");
    auto opening = [](std::string_view head, std::optional<std::string_view> tail, int wanted) {
        return readLoanFileOpening(head, tail, wanting(wanted)).ok();
    };
    EXPECT_TRUE(opening(whole.substr(0, payment100), whole.substr(bytes.size() - 300), 99));
    // The records wanted run past the head.
    EXPECT_FALSE(opening(whole.substr(0, payment100), whole.substr(bytes.size() - 300), 100));
    // The summary or the last record is not in the tail.
    EXPECT_FALSE(opening(whole.substr(0, bytes.size() - 120), std::nullopt, 0));
    EXPECT_FALSE(opening(whole.substr(0, 4000), whole.substr(bytes.size() - 300, 200), 24));
    EXPECT_FALSE(opening(whole.substr(0, 4000), whole.substr(bytes.size() - 150), 24));
    // The older layout, converted at start, is read whole.
    std::string older = bytes;
    older.erase(older.find("\"Loan Type: \""), older.find("\"Year 1\"") - older.find("\"Loan Type: \""));
    older.erase(older.find("\"*****\""));
    EXPECT_TRUE(readLoanFile(older));
    EXPECT_FALSE(opening(older, std::nullopt, 24));
    // Records numbered otherwise are searched in the whole file.
    std::string renumbered = bytes;
    renumbered.replace(renumbered.find("\"Payment 1\""), 11, "\"Payment 7\"");
    EXPECT_TRUE(readLoanFile(renumbered));
    EXPECT_FALSE(opening(renumbered, std::nullopt, 24));
    // A record between the ends that does not read is left to the whole read.
    std::string damaged = bytes;
    damaged.replace(bytes.find("\"Payment 1000\""), 14, "\"Payment 1000\",x");
    EXPECT_FALSE(readLoanFile(damaged));
    EXPECT_TRUE(
        opening(std::string_view(damaged).substr(0, 4000), std::string_view(damaged).substr(damaged.size() - 300), 24));
}

// A record line in the writer's own form is read in one pass; any other
// form is read item by item from the line's start. Each case changes the
// first record line of the example: the result, file or message, is the one
// reading every item alone gives.
TEST(LoanFileText, RecordLinesInAnyFormReadAsItemByItem) {
    const struct {
        const char* name;
        const char* from;  // a part of the first record line of kExampleBytes
        const char* to;
    } cases[] = {
        {"the writer's form", "", ""},
        {"blanks before the tags", "\"Year 1\",\"Payment 1\"", "  \"Year 1\",\t\"Payment 1\""},
        {"text after a closing quote", "\"Payment 1\",", "\"Payment 1\"x ,"},
        {"a tag outside ASCII", "\"Year 1\"",
         "\"Ann\xE9"
         "e 1\""},
        {"a line break in a tag", "\"Payment 1\"", "\"Pay\r\nment 1\""},
        {"an unquoted tag", "\"Payment 1\"", "Payment 1"},
        {"the end marker as the year tag", "\"Year 1\"", "\"*****\""},
        {"a one-digit month", "#1997-12-10#", "#1997-1-10#"},
        {"a five-digit year", "#1997-12-10#", "#19997-12-10#"},
        {"a day that does not exist", "#1997-12-10#", "#1997-02-30#"},
        {"the year 0", "#1997-12-10#", "#0000-12-10#"},
        {"a blank after the date", "#1997-12-10#", "#1997-12-10# "},
        {"a date without number signs", "#1997-12-10#", "1997-12-10"},
        {"a letter in the date", "#1997-12-10#", "#1997-1x-10#"},
        {"blanks around the rate", ",7.5,699.2145,625", ", 7.5 ,699.2145,625"},
        {"a quoted rate", ",7.5,699.2145,625", ",\"7.5\",699.2145,625"},
        {"a rate past single", ",7.5,699.2145,625", ",1e39,699.2145,625"},
        {"a rate in exponent form", ",7.5,699.2145,625", ",75e-1,699.2145,625"},
        {"an empty rate", ",7.5,699.2145,625", ",,699.2145,625"},
        {"an amount with a plus", ",699.2145,625,", ",+699.2145,625,"},
        {"an amount with five decimals", ",699.2145,625,", ",699.21451,625,"},
        {"an amount of 15 whole digits", ",74.2145,0,", ",74.2145,000000000000001,"},
        {"an amount of 14 whole digits", ",74.2145,0,", ",74.2145,00000000000001.5,"},
        {"an amount in exponent form", ",699.2145,625,", ",699.2145,6.25e2,"},
        {"an empty amount", ",699.2145,625,", ",699.2145,,"},
        {"a lone minus", ",699.2145,625,", ",699.2145,-,"},
        {"a point alone", ",699.2145,625,", ",699.2145,.,"},
        {"a point at the end", ",699.2145,625,", ",699.2145,625.,"},
        {"a negative zero", ",0,99925", ",-0,99925"},
        {"a quoted amount", ",699.2145,625,", ",699.2145,\"625\","},
        {"an amount between number signs", ",699.2145,625,", ",699.2145,#625#,"},
        {"a blank before the line end", ",99925.7855\r\n", ",99925.7855 \r\n"},
        {"a line feed alone", ",99925.7855\r\n", ",99925.7855\n"},
        {"a carriage return alone", ",99925.7855\r\n", ",99925.7855\r"},
        {"the next record on the same line", ",99925.7855\r\n", ",99925.7855,"},
        {"an item missing", ",0,99925.7855\r\n", ",99925.7855\r\n"},
        {"a balance beyond the file's limit", ",99925.7855\r\n", ",99999999999999.9999\r\n"},
    };
    for (const auto& c : cases) {
        std::string bytes = kExampleBytes;
        const auto at = bytes.find(c.from, bytes.find("\"Year 1\""));
        ASSERT_NE(at, std::string::npos) << c.name;
        bytes.replace(at, std::string_view(c.from).size(), c.to);
        EXPECT_TRUE(fuzzchecks::readsAsItemByItem(bytes)) << c.name;
    }
    // Every cut of the file, and edits with the characters the format uses.
    const std::string good = kExampleBytes;
    for (std::size_t n = 0; n <= good.size(); ++n)
        EXPECT_TRUE(fuzzchecks::readsAsItemByItem(std::string_view(good).substr(0, n))) << n;
    std::mt19937 rng(11);
    constexpr std::string_view kFormatCharacters = "\",#-.\r\n \t0123456789e+\xE9";
    const std::size_t firstRecord = good.find("\"Year 1\"");
    for (int round = 0; round < 2000; ++round) {
        std::string bytes = good;
        const int edits = 1 + static_cast<int>(rng() % 3);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = firstRecord + rng() % (good.find("\"*****\"") - firstRecord);
            const char c = kFormatCharacters[rng() % kFormatCharacters.size()];
            if (rng() % 2 == 0) bytes[at] = c;
            else bytes.insert(at, 1, c);
        }
        EXPECT_TRUE(fuzzchecks::readsAsItemByItem(bytes)) << round << ": " << bytes;
    }
}

TEST(LoanFileText, RandomBytesNeverCrashOrHang) {
    std::mt19937 rng(7);
    const std::string good = kExampleBytes;
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = good;
        const int edits = 1 + static_cast<int>(rng() % 8);
        for (int e = 0; e < edits; ++e) bytes[rng() % bytes.size()] = static_cast<char>(rng() % 256);
        EXPECT_TRUE(fuzzchecks::readsAsItemByItem(bytes)) << round;
    }
    const std::string hugeLine(std::size_t{10} * 1024 * 1024, '7');
    EXPECT_FALSE(readLoanFile("\"Loan Name: \",\"x\"\r\n\"Amount of Loan ($): \"," + hugeLine).ok());
    const std::string unterminated = "\"Loan Name: \",\"" + std::string(1 << 20, 'x');
    EXPECT_FALSE(readLoanFile(unterminated).ok());
}

}  // namespace
}  // namespace quorvale
