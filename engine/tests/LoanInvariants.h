// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules every loan file the program writes must keep: the bytes, the
// header, the numbering of the payments and their years, the arithmetic of
// each record, the balance chain, the last record, and the summary at its
// item positions. Each broken rule is one line of text.

#include "engine/Date.h"
#include "engine/LoanFile.h"
#include "engine/Money.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quorvale::invariants {

struct Expectation {
    int payments = 0;  // N: the payments of the term, the most records the file may hold
    // Records from this payment number on were computed with the final-payment
    // rule (an update): the schedule stops at the first of them to reach 0.
    // Records before it come from a new loan, which runs the whole term
    // whatever its balance.
    int updatedFrom = 0;         // 0: the file is a new loan as computed
    bool newLoanTotals = false;  // the summary of a new loan: N x (whole cents of M)
};

inline std::string moneyText(Money m) { return m.fileText(); }

// The items of the bytes, as every reader takes them.
inline std::vector<Item> itemsOf(const std::string& bytes) {
    std::vector<Item> items;
    ItemReader reader(bytes);
    while (auto item = reader.next()) items.push_back(std::move(*item));
    return items;
}

inline void checkBytes(const std::string& bytes, std::vector<std::string>& out) {
    if (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0)
        out.push_back("the file does not end with CR LF");
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
            out.push_back("a line feed without carriage return at byte " + std::to_string(i));
            break;
        }
        if (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')) {
            out.push_back("a carriage return without line feed at byte " + std::to_string(i));
            break;
        }
    }
}

inline void checkHeaderItems(const std::vector<Item>& items, std::vector<std::string>& out) {
    if (items.size() < 12) {
        out.push_back("fewer than twelve header items");
        return;
    }
    const std::string_view labelsAt[] = {labels::kLoanName, labels::kAmount, labels::kRate, {},
                                         labels::kStart,    labels::kType};
    for (int line = 0; line < 6; ++line) {
        const std::string& label = items[2 * static_cast<std::size_t>(line)].text;
        if (line == 3) {
            if (termUnitFromLabel(label) == TermUnit::Other) out.push_back("unknown term label \"" + label + "\"");
        } else if (label != labelsAt[line]) {
            out.push_back("header item " + std::to_string(2 * line + 1) + " is \"" + label + "\"");
        }
    }
    if (items[9].kind != Item::Kind::DateLiteral) out.push_back("the starting date is not a date item");
}

inline void checkRecords(const LoanFile& file, const Expectation& e, std::vector<std::string>& out) {
    const auto& records = file.records;
    const bool biweekly = isBiweeklyKind(file.header.kind);
    const int perYear = paymentsPerYear(file.header.kind);
    if (records.empty()) {
        out.push_back("no payment records");
        return;
    }
    if (static_cast<int>(records.size()) > e.payments)
        out.push_back(std::to_string(records.size()) + " records for a term of " + std::to_string(e.payments));
    Money previous = file.header.amount;
    for (std::size_t i = 0; i < records.size() && out.size() < 20; ++i) {
        const PaymentRecord& r = records[i];
        const int k = static_cast<int>(i) + 1;
        const int year = (k - 1) / perYear + 1;
        const std::string at = "payment " + std::to_string(k) + ": ";
        if (r.paymentTag() != paymentTagText(k) || r.number() != k)
            out.push_back(at + "tagged \"" + r.paymentTag() + "\"");
        if (r.yearTag != yearTagText(year) || r.year() != year) out.push_back(at + "in \"" + r.yearTag + "\"");
        if (r.principal != r.payment - r.interest)
            out.push_back(at + "principal " + moneyText(r.principal) + " is not payment " + moneyText(r.payment) +
                          " less interest " + moneyText(r.interest));
        if (r.balance != previous - r.principal - r.extra)
            out.push_back(at + "balance " + moneyText(r.balance) + " does not follow from " + moneyText(previous));
        if (i > 0 && (k - 1) % perYear != 0 && r.rate != records[i - 1].rate)
            out.push_back(at + "a rate that differs within its year");
        const Date expectedDate = i == 0 ? (biweekly ? addDays(file.header.start, 14) : addMonths(file.header.start, 1))
                                         : (biweekly ? addDays(records[i - 1].date, 14) : Date{});
        if (i == 0 || biweekly) {
            if (r.date != expectedDate)
                out.push_back(at + "dated " + isoDateText(r.date) + ", not " + isoDateText(expectedDate));
        } else if (monthsBetween(records[i - 1].date, r.date) != 1 || r.date <= records[i - 1].date) {
            out.push_back(at + "dated " + isoDateText(r.date) + " after " + isoDateText(records[i - 1].date));
        }
        // A new loan's dates count from the starting date and never drift.
        if (!biweekly && (e.updatedFrom == 0 || k < e.updatedFrom) && r.date != addMonths(file.header.start, k))
            out.push_back(at + "dated " + isoDateText(r.date) + ", not the starting date plus " + std::to_string(k) +
                          " months");
        const bool last = i + 1 == records.size();
        if (!last && e.updatedFrom > 0 && k >= e.updatedFrom && r.balance <= Money())
            out.push_back(at + "the schedule goes on after the balance reached " + moneyText(r.balance));
        previous = r.balance;
    }
    const PaymentRecord& last = records.back();
    if (e.updatedFrom == 0 && static_cast<int>(records.size()) != e.payments)
        out.push_back("a new loan of " + std::to_string(e.payments) + " payments holds " +
                      std::to_string(records.size()));
    if (last.number() != e.payments && last.balance != Money())
        out.push_back("the last record, payment " + std::to_string(last.number()) + ", is neither payment " +
                      std::to_string(e.payments) + " nor at a balance of 0 (" + moneyText(last.balance) + ")");
}

inline void checkSummary(const LoanFile& file, const std::vector<Item>& items, const Expectation& e,
                         std::vector<std::string>& out) {
    if (!file.summary) {
        out.push_back("no summary");
        return;
    }
    const LoanSummary& s = *file.summary;
    if (s.totalPayment != file.header.amount + s.totalInterest)
        out.push_back("total payment " + moneyText(s.totalPayment) + " is not amount plus interest " +
                      moneyText(s.totalInterest));
    const Money difference = s.withoutPrepayments - s.totalPayment;
    const Money saved = difference > Money::fromUnits(5000) ? difference : Money();
    if (s.interestSaved != saved)
        out.push_back("interest saved " + moneyText(s.interestSaved) + " where " + moneyText(saved) + " is due");
    if (e.newLoanTotals && !file.records.empty()) {
        // Every payment in whole cents, and never less than the amount lent
        // (no total interest below zero).
        const Money total = std::max(Money::fromUnits(file.records.front().payment.wholeCents() * 100)
                                         .times(static_cast<std::int64_t>(e.payments)),
                                     file.header.amount);
        if (s.totalInterest < Money()) out.push_back("total interest " + moneyText(s.totalInterest) + " below zero");
        if (s.totalPayment != total || s.withoutPrepayments != total)
            out.push_back("a new loan's totals " + moneyText(s.totalPayment) + " are not " + moneyText(total));
    } else {
        Money interest;
        for (const auto& r : file.records) interest += r.interest;
        if (s.totalInterest != interest)
            out.push_back("total interest " + moneyText(s.totalInterest) + " is not the records' " +
                          moneyText(interest));
    }
    // The summary values by their positions, the end marker counting as item 1.
    const std::size_t marker = 12 + 9 * file.records.size();
    if (items.size() != marker + 10) {
        out.push_back(std::to_string(items.size()) + " items where the file should end after item " +
                      std::to_string(marker + 10));
        return;
    }
    if (items[marker].text != labels::kEndMarker) out.push_back("no end marker after the last record");
    const Money values[] = {s.totalInterest, s.totalPayment, s.withoutPrepayments, s.interestSaved};
    for (int v = 0; v < 4; ++v) {
        const Item& item = items[marker + 3 + 2 * static_cast<std::size_t>(v)];
        if (Money::fromDecimalText(item.text) != values[v])
            out.push_back("summary item " + std::to_string(4 + 2 * v) + " reads \"" + item.text + "\"");
    }
}

// Every rule the bytes of a written loan file break; empty when it keeps them all.
inline std::vector<std::string> violations(const std::string& bytes, const Expectation& e) {
    std::vector<std::string> out;
    checkBytes(bytes, out);
    const auto read = readLoanFile(bytes);
    if (!read) {
        out.push_back("does not read: " + read.error().message);
        return out;
    }
    const LoanFile& file = read.value();
    if (writeLoanFile(file) != bytes) out.push_back("writing what was read gives other bytes");
    if (file.header.isOldLayout()) out.push_back("written in the older layout");
    const std::vector<Item> items = itemsOf(bytes);
    checkHeaderItems(items, out);
    checkRecords(file, e, out);
    checkSummary(file, items, e, out);
    return out;
}

}  // namespace quorvale::invariants
