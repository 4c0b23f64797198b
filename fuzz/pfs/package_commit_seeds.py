"""The same packages as for reading."""
import package_seeds  # writes them as it is imported
