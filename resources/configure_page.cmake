# Writes a manual page for this release: IN with the release's version and day
# in place of @PROJECT_VERSION@ and @AQUARIUM_RELEASE_DATE@, to OUT.
configure_file(${IN} ${OUT} @ONLY)
