# compiled resources of qirTester (target qirTester_res)
