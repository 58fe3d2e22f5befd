#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The adjustable-rate figures that UpdateTest pins, computed on their own
(run by ctest as adjustable_figures).

$100,000 at 7.5 % over 360 months from 11/10/1997; the update of year 3
gives the rate 6.5 % and the payment 650.00. Money is four decimals with
halves to the even neighbour; a rate is a single-precision number, and the
adjustable payment's growth factor 1 + rate / 1200 is single precision too.
"""
from decimal import Decimal, ROUND_HALF_EVEN
import struct

def money(x):
    return Decimal(x).quantize(Decimal("0.0001"), rounding=ROUND_HALF_EVEN)

def single(x):
    return struct.unpack("f", struct.pack("f", x))[0]

def interest(balance, rate):
    return money(money(balance * money(rate)) / 1200)

def adjustable_payment(balance, rate, left):
    growth = single(1 + single(single(rate) / single(1200.0)))
    per_period = float(money(balance * money(rate))) / 1200
    return money(per_period / (1 - 1 / growth ** left))

balance = Decimal(100000)
level = money(100000 * 7.5 / 1200 / (1 - 1 / (1 + 7.5 / 1200) ** 360))   # 699.2145
for k in range(1, 25):
    balance -= level - interest(balance, 7.5)
for k in range(25, 37):   # year 3: the window's rate and payment
    balance -= Decimal("650") - interest(balance, 6.5)
payment = adjustable_payment(balance, 6.5, 360 - 36)
print("payment 37 to 48:", payment)
assert payment == Decimal("633.3795")
for k in range(37, 361):
    if k > 37 and (k - 1) % 12 == 0:
        payment = adjustable_payment(balance, 6.5, 360 - (k - 1))
    i = interest(balance, 6.5)
    if k == 360 or balance - (payment - i) < 0:
        print("payment 360:", i + balance)   # what is left
        assert i + balance == Decimal("633.3183")
        break
    balance -= payment - i
