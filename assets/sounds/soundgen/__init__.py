"""Building blocks of the recording generator (generate_sounds.py)."""
