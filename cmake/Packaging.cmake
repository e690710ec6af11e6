# A Debian package of the install: cpack -G DEB (in the build folder).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quillor")
set(CPACK_PACKAGE_CONTACT "Quillor developers <quillor@quillor.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "generates German pseudo-text as statistical approximations")
set(CPACK_PACKAGE_DESCRIPTION [[
Quillor writes German pseudo-text as a statistical approximation of degree
0 to 12 and shows it growing character by character. Degree 0 draws letters
with equal chances, degree 1 by German letter frequencies, and degrees 2 to 12
take each next character from four German base texts (the book method).
The command quillor-gen generates such text in a terminal.]])
set(CPACK_PACKAGE_INSTALL_DIRECTORY quillor)

# Debian's place for packaged programs, whatever prefix the build was
# configured for: the desktop entry is written at install time for the prefix
# installed to, and the programs find their data relative to themselves.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps (dpkg-dev). The Liberation fonts are the
# metric twins of the fonts the window is laid out for; Qt's German texts make its
# own dialogs (font, colour, print) speak German, but Quillor runs without them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
