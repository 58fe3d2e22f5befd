#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The compare figures of the example loan, worked in exact decimals.

100,000 at 7.5 % for 30 years of monthly payments from 11/10/1997, compared
after payment 60:
  refinance at 6 % for 25 years with $3,000 of closing costs paid in cash;
  $10,000 as a lump sum on payment 61 (a shorter loan);
  $10,000 as a lump sum with the rest spread over the 300 payments left (recast).

Only the rules of the loan file are used: amounts in ten-thousandths; the
interest of a period is the balance times the rate rounded to ten-thousandths,
over 1200, rounded half to even; the level payment is the annuity rounded to
ten-thousandths; a new loan keeps the residue in its last balance; an update
reduces the payment that clears the balance and ends there.

Run: python3 engine/tests/compare_seed.py
"""

from decimal import ROUND_HALF_EVEN, Decimal, getcontext

getcontext().prec = 60
UNIT = Decimal("0.0001")


def money(x):
    return Decimal(x).quantize(UNIT, rounding=ROUND_HALF_EVEN)


def interest(balance, rate):
    return money(money(balance * rate) / 1200)


def level_payment(amount, rate, n):
    g = 1 + rate / 1200
    return money(amount * rate / 1200 / (1 - g ** -n))


def new_loan(amount, rate, n):
    """(payment, [(interest, paid, balance)]) of a new loan."""
    m = level_payment(amount, rate, n)
    rows, b = [], amount
    for _ in range(n):
        i = interest(b, rate)
        b = b - (m - i)
        rows.append((i, m, b))
    return m, rows


def updated(balance, rate, m, extras, n):
    """The rows of an update from a balance: the payment that clears it is reduced."""
    rows, b = [], balance
    for k in range(n):
        i = interest(b, rate)
        e = extras.get(k, Decimal(0))
        p = m - i
        b = b - p - e
        pay = m
        if b < 0:
            p += b
            pay = i + p
            b = Decimal(0)
        rows.append((i, pay + e, b))
        if b == 0:
            break
    return rows


def totals(rows, up_front=Decimal(0)):
    return sum(r[0] for r in rows), up_front + sum(r[1] for r in rows)


def break_even(option_rows, up_front, keep_rows, start):
    paid_o, paid_k = up_front, Decimal(0)
    for k in range(1, max(len(option_rows), len(keep_rows)) + 1):
        if k <= len(option_rows):
            paid_o += option_rows[k - 1][1]
        if k <= len(keep_rows):
            paid_k += keep_rows[k - 1][1]
        bo = option_rows[min(k, len(option_rows)) - 1][2]
        bk = keep_rows[min(k, len(keep_rows)) - 1][2]
        if paid_o + bo <= paid_k + bk:
            return k
    return None


rate = Decimal("7.5")
m, seed = new_loan(Decimal(100000), rate, 360)
b60 = seed[59][2]
keep = seed[60:]
keep_interest, keep_paid = totals(keep)
print("payment", m, "balance after 60", b60)
print("keep: interest", keep_interest, "paid", keep_paid)

m_refi, refi = new_loan(b60, Decimal(6), 300)
refi_interest, refi_paid = totals(refi, Decimal(3000))
print("refinance: payment", m_refi, "interest", refi_interest, "paid", refi_paid,
      "saving", keep_paid - refi_paid, "break-even", break_even(refi, Decimal(3000), keep, b60))

short = updated(b60, rate, m, {0: Decimal(10000)}, 300)
short_interest, short_paid = totals(short)
print("shorten: payments", len(short), "interest", short_interest, "paid", short_paid,
      "saving", keep_paid - short_paid)

m_recast, recast = new_loan(b60 - 10000, rate, 300)
recast_interest, recast_paid = totals(recast, Decimal(10000))
print("recast: payment", m_recast, "interest", recast_interest, "paid", recast_paid,
      "saving", keep_paid - recast_paid, "break-even", break_even(recast, Decimal(10000), keep, b60))
