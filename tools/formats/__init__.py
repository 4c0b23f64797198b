"""Independent writers of the engine's data files, for test fixtures, fuzz seeds and the sample game."""
