"""IBM hexadecimal floats made from exact fractions and read back exactly,
and the CSV text of a number, for the tests' record encoders."""
from fractions import Fraction


def ibm_float(value, length):
    """The IBM hexadecimal float nearest to value (truncated fraction)."""
    fraction_bits = 8 * length - 8
    if value == 0:
        return bytes(length)
    sign = 0x80 if value < 0 else 0
    magnitude = abs(Fraction(value))
    exponent = 0
    while magnitude >= 1:
        magnitude /= 16
        exponent += 1
    while magnitude < Fraction(1, 16):
        magnitude *= 16
        exponent -= 1
    fraction = int(magnitude * (1 << fraction_bits))
    return bytes([sign | (exponent + 64)]) + fraction.to_bytes(length - 1, "big")


def ibm_value(data):
    """The exact value of IBM float bytes, as a Fraction."""
    fraction_bits = 8 * len(data) - 8
    fraction = int.from_bytes(data[1:], "big")
    value = Fraction(fraction, 1 << fraction_bits) * Fraction(16) ** ((data[0] & 0x7F) - 64)
    return -value if data[0] & 0x80 else value


# The published values.
assert ibm_float(1.0, 4).hex() == "41100000"
assert ibm_float(-118.625, 4).hex() == "c276a000"


def shown(value):
    """The CSV text of a number: "%.15g" of the double nearest to it."""
    number = float(value)
    return "0" if number == 0 else "%.15g" % number
