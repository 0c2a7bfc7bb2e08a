export default {"展览":{"zhan3 lan3":[[1],[]]},"展览馆":{"zhan3 lan3 guan3":[[2],[]]},"东西":{"dong1 xi1":[[3],[]],"dong1 xi5":[[4],[]]},"长大":{"zhang3 da4":[[5],[]]}}
