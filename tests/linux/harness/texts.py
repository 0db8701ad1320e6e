"""The program's own texts that the tests look for, and the names of the eight scripts."""

ANNOUNCEMENT = "Creating RUNGAMES.BAT and required Upload Batch Files."
PROMPT = "Overwrite This File? (Y/n) : "
REDO = "Redo from start"
MISSING_REPORT = [
    "** FATAL ERROR **",
    "Unable to create: RUNGAMES.BAT and required Upload Batch Files.",
    "DROMIKA directory information not found in environmnet.",
]
SCRIPT_NAMES = [
    "RUNGAMES.BAT",
    "EXTR1.BAT",
    "EXTRF.BAT",
    "EXTRG.BAT",
    "EXTRH.BAT",
    "EXTRX.BAT",
    "EXTRY.BAT",
    "EXTRZ.BAT",
]
UPLOAD_SIZES = [161, 165, 156, 135, 155, 158, 161]
