# CTest time limits of tests that need one of their own, above the programs'
# 300 s: included after the discovered tests are added. A test is named as
# its program lists it; a name no program lists is passed over.
set_tests_properties(PaintTest.BadInputDrawsWhatItCan PROPERTIES TIMEOUT 1200)
