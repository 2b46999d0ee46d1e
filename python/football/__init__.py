"""The football game from Python."""
