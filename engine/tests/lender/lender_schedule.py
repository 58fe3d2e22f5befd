#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A lender's schedule in cents, worked out with Python's decimal module,
independently of the program: the figures pinned in LenderRulesTest.cpp and
the command-line tests come from here.

    lender_schedule.py AMOUNT RATE PAYMENTS START [options] [--after 12,60,...]

START is YYYY-MM-DD; payment k falls k months (or 14 k days, --biweekly)
after it. Without --after every payment is printed as
number,date,payment,interest,principal,balance.
"""
import argparse
import calendar
import datetime
from decimal import Decimal, ROUND_CEILING, ROUND_DOWN, ROUND_HALF_EVEN, ROUND_HALF_UP, getcontext

getcontext().prec = 50
CENT = Decimal("0.01")
INTEREST_ROUNDING = {"half-up": ROUND_HALF_UP, "half-even": ROUND_HALF_EVEN, "down": ROUND_DOWN}
PAYMENT_ROUNDING = {"nearest": ROUND_HALF_UP, "up": ROUND_CEILING}


def add_months(start, k):
    month = start.month - 1 + k
    year = start.year + month // 12
    month = month % 12 + 1
    return datetime.date(year, month, min(start.day, calendar.monthrange(year, month)[1]))


def payment_date(start, k, biweekly):
    return start + datetime.timedelta(days=14 * k) if biweekly else add_months(start, k)


def periodic_rate(rate, biweekly, compounding):
    """The rate of one period for the level payment (and for the interest
    under 30/360)."""
    annual = rate / 100
    per_year = 26 if biweekly else 12
    if compounding == "semi-annual":
        return (1 + annual / 2) ** (Decimal(2) / per_year) - 1
    return annual / per_year


def schedule(amount, rate, payments, start, biweekly=False, payment_rounding="nearest",
             interest_rounding="half-up", day_count="30/360", compounding="monthly"):
    i = periodic_rate(rate, biweekly, compounding)
    level = amount * i / (1 - (1 + i) ** -payments)
    payment = level.quantize(CENT, rounding=PAYMENT_ROUNDING[payment_rounding])
    balance = amount
    previous = start
    rows = []
    for k in range(1, payments + 1):
        date = payment_date(start, k, biweekly)
        if day_count == "actual/365" and compounding == "monthly":
            exact = balance * rate / 100 * (date - previous).days / 365
        else:
            exact = balance * i
        interest = exact.quantize(CENT, rounding=INTEREST_ROUNDING[interest_rounding])
        pay = payment
        if k == payments or balance + interest < payment:
            pay = balance + interest   # the last payment pays what is left
        principal = pay - interest
        balance -= principal
        rows.append((k, date, pay, interest, principal, balance))
        previous = date
        if balance == 0:
            break
    return rows


def main():
    a = argparse.ArgumentParser()
    a.add_argument("amount", type=Decimal)
    a.add_argument("rate", type=Decimal)
    a.add_argument("payments", type=int)
    a.add_argument("start", type=datetime.date.fromisoformat)
    a.add_argument("--biweekly", action="store_true")
    a.add_argument("--payment-rounding", default="nearest", choices=PAYMENT_ROUNDING)
    a.add_argument("--interest-rounding", default="half-up", choices=INTEREST_ROUNDING)
    a.add_argument("--day-count", default="30/360", choices=["30/360", "actual/365"])
    a.add_argument("--compounding", default="monthly", choices=["monthly", "semi-annual"])
    a.add_argument("--after", help="payment numbers whose balance to print, comma separated")
    o = a.parse_args()
    rows = schedule(o.amount, o.rate, o.payments, o.start, o.biweekly, o.payment_rounding,
                    o.interest_rounding, o.day_count, o.compounding)
    if o.after:
        wanted = {int(n) for n in o.after.split(",")}
        for row in rows:
            if row[0] in wanted:
                print(f"{row[0]},{row[5]}")
        print(f"last,{rows[-1][0]},{rows[-1][2]},{rows[-1][5]}")
        return
    for row in rows:
        print(",".join(str(x) for x in row))


if __name__ == "__main__":
    main()
