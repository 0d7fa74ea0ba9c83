# Three fonts that together cover the eleven languages. The first has Cyrillic and Vietnamese too,
# and the second both simplified and traditional Chinese.
set(font_search PATHS /usr/share/fonts/truetype PATH_SUFFIXES dejavu tlwg wqy REQUIRED)
find_file(FOYER_LATIN_FONT DejaVuSans.ttf ${font_search})
find_file(FOYER_CHINESE_FONT wqy-microhei.ttc ${font_search})
find_file(FOYER_THAI_FONT Loma.ttf ${font_search})
