"""The text screen of a DOS machine as SCRDUMP (or the FreeDOS harness) dumps it."""


class Screen:
    """An 80x25 text screen as SCRDUMP wrote it: rows of text (code page 437) and attributes,
    and the cursor, all counted from 1 as the rows and columns of a DOS screen."""

    def __init__(self, data):
        if len(data) != 4002:
            raise ValueError("a screen dump has 4002 bytes, not %d" % len(data))
        cells = data[:4000]
        self.characters = cells[0::2]
        self.attributes = cells[1::2]
        self.cursor = (data[4000] + 1, data[4001] + 1)

    def row(self, number):
        """The text of row `number` (1 to 25), trailing blanks removed."""
        start = (number - 1) * 80
        return self.characters[start:start + 80].decode("cp437").rstrip()

    def row_attributes(self, number):
        start = (number - 1) * 80
        return self.attributes[start:start + 80]

    def rows(self):
        return [self.row(n) for n in range(1, 26)]

    def shows(self, text):
        """Whether a row holds `text`, trailing blanks and all."""
        return any(text in self.characters[start:start + 80].decode("cp437")
                   for start in range(0, 2000, 80))

    def find(self, text):
        """The first row number that contains `text`, or None."""
        for n in range(1, 26):
            if text in self.row(n):
                return n
        return None
