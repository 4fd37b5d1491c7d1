# Read by cpack before it makes a package: the tools it runs (strip, which
# stamps a Windows program with the time) take their time from
# SOURCE_DATE_EPOCH, set here to RATING_SOURCE_DATE_EPOCH, the time of the
# last commit.
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_RATING_SOURCE_DATE_EPOCH}")
