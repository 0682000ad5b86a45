# tests of lang/ (registered with tavrino_add_test and tavrino_add_e2e)
