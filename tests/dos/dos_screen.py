"""The text screen of a DOS machine as SCRDUMP (or the qemu machine's monitor) dumps it."""


class Screen:
    """A text screen as SCRDUMP wrote it: rows of text (code page 437) and attributes, the
    cursor, all counted from 1 as the rows and columns of a DOS screen, and its size. A dump is
    the cells row by row, the cursor's row and column from 0, then the columns and rows; SCR86's
    dump of 4002 bytes has no size and is 80x25."""

    def __init__(self, data):
        if len(data) == 4002:
            data = data + bytes([80, 25])
        if len(data) < 4 or len(data) != data[-2] * data[-1] * 2 + 4:
            raise ValueError("a screen dump of %d bytes does not match its size" % len(data))
        self.columns, self.height = data[-2], data[-1]
        cells = data[:-4]
        self.characters = cells[0::2]
        self.attributes = cells[1::2]
        self.cursor = (data[-4] + 1, data[-3] + 1)

    def row(self, number):
        """The text of row `number` (from 1), trailing blanks removed."""
        return self.row_text(number).rstrip()

    def row_text(self, number):
        start = (number - 1) * self.columns
        return self.characters[start:start + self.columns].decode("cp437")

    def row_attributes(self, number):
        start = (number - 1) * self.columns
        return self.attributes[start:start + self.columns]

    def rows(self):
        return [self.row(n) for n in range(1, self.height + 1)]

    def shows(self, text):
        """Whether a row holds `text`, trailing blanks and all."""
        return any(text in self.row_text(n) for n in range(1, self.height + 1))

    def find(self, text):
        """The first row number that contains `text`, or None."""
        for n in range(1, self.height + 1):
            if text in self.row(n):
                return n
        return None
